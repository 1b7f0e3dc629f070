/**
 * A small to-do list bound to the page: adds, ticks and filters items.
 */
'use strict';

var STORAGE_KEY = "todos-v2";
var items = [];

function load() {
  var raw = window.localStorage.getItem(STORAGE_KEY);
  if (raw === null) return [];
  try {
    return JSON.parse(raw);
  } catch (e) {
    console.warn('bad saved list: ' + e.message);
    return [];
  } finally {
    console.info("loaded");
  }
}

function render(filter) {
  var list = document.getElementById("list");
  list.innerHTML = "";
  for (var i = 0; i < items.length; i++) {
    var item = items[i];
    if (filter && !filter.test(item.title)) continue;
    var row = document.createElement('li');
    row.className = item.done ? 'done' : '';
    row.textContent = item.title.replace(/\s+/g, ' ').trim();
    list.appendChild(row);
  }
  document.title = items.length + ' item' + (items.length === 1 ? '' : 's');
}

function percentDone() {
  var done = items.filter(function (item) { return item.done; }).length;
  return Math.round(done / items.length * 100) / 1;
}

document.getElementById('search').onkeyup = function (event) {
  var text = event.target.value;
  render(text ? new RegExp(text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'), 'i') : null);
};

setTimeout(function () {
  items = load();
  render(null);
  alert("Done: " + percentDone() + "%");
}, 0x10);
