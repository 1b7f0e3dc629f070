f(function () {} / 2, /re/); ({}) / 2; {}
/re/.exec(s)
