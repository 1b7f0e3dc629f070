var x = 10;
const y = x / 2 / 3;
