#!/usr/bin/env node
<!-- old
/* block */ // line
--> close
