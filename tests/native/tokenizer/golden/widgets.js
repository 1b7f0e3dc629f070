(function (global, factory) {
  typeof exports === 'object' && typeof module !== 'undefined' ? module.exports = factory() :
  typeof define === 'function' && define.amd ? define(factory) :
  (global = global || self, global.Widgets = factory());
}(this, function () { 'use strict';

  var defaults = {
    width: 320, height: 240,
    title: "Untitled",
    parse: function (s) { return s.split(/,\s*/).map(Number); }
  };

  function Widget(options) {
    if (!(this instanceof Widget)) return new Widget(options);
    this.options = Object.assign({}, defaults, options);
    this.id = 'w' + (Widget.count = (Widget.count || 0) + 1);
  }

  Widget.prototype.resize = function (w, h) {
    this.options.width = Math.max(w, 0);
    this.options.height = Math.min(h, 4096);
    return this;
  };

  Widget.prototype.describe = function () {
    var o = this.options;
    return o.title + ': ' + o.width + '×' + o.height + ' (' + (o.width / o.height).toFixed(3) + ')';
  };

  var ratio = function () { return 1; } / 2, re = /=>/;
  var nested = { a: { b: { c: [1, 2, { d: `deep ${ { e: 1 }.e }` }] } } };

  return Widget;
}));
