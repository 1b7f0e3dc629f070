default xml namespace = ns; use namespace n; for each (x in y) {}
