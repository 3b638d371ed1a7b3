// What the browser remembers for the page between visits: a name's value,
// or null. Storage can be refused (a page from disk in some engines,
// private modes); a choice then lasts as long as the page.
var bandgapMemory = {
  get: function (name) {
    try {
      return localStorage.getItem(name);
    } catch (e) {
      return null;
    }
  },
  set: function (name, value) {
    try {
      localStorage.setItem(name, value);
    } catch (e) {
      // kept for this page only
    }
  },
};
