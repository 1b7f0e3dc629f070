x = /re/g; if (x) /a[/]b/i.test(y); return /r\/e/;
