#!/usr/bin/env node
<!-- hidden from very old browsers
/* A collection of older habits: octal numbers, labels, with, html comments and
   regular expressions that stand where a division could. */
var flags = 0777, permissive = 089, half = .5, big = 1E3;

outer: for (var i = 0; i < 10; i++) {
  for (var j = 0; j < 10; j++) {
    if (i * j > 20) break outer;
    if (j % 2) continue outer;
  }
}

with (Math) {
  var r = sqrt(pow(3, 2) + pow(4, 2)) / 5 / 1;
}

function isWord(s) {
  if (typeof s != "string") return false;
  return /^\w+$/.test(s) && !/\d/.test(s);
}

var ratio = (a + b) / (c - d) / 2, pattern = /a\/b[/]c/gi;
var total = items.length / pages, again = total++ / 3;
var next = f(x) / 2;
if (ok) /x/.exec(s);
while (busy) /y/g.lastIndex = 0;
switch (mode) {
  case 'a': x = /a/; break;
  default: x = null;
}
var s = 'a string\
that continues', t = "tab\tand \"quotes\"";
var e = void 0, n = new Date().getFullYear(), u = this.value;
var obj = { default: 1, if: 2, class: 3 }, d = obj.default + obj.if;
--> closes the html comment
