// Changes to the page's elements, made only where they change something.
// Blink works an element's style out again whenever its hidden attribute,
// or one that a style rule names, is set, even to the value it had; the
// frame after each key would pay for it.
var bandgapDom = (function () {
  function setProperty(object, name, value) {
    if (object[name] !== value) object[name] = value;
  }
  return Object.freeze({
    setProperty: setProperty,
    setHidden: function (element, hidden) { setProperty(element, 'hidden', hidden); },
    // An element of one text node keeps it: its data changes in place,
    // which costs less than a new node.
    setText: function (element, text) {
      const node = element.firstChild;
      if (node !== null && node === element.lastChild && node.nodeType === Node.TEXT_NODE) {
        if (node.data !== text) node.data = text;
      } else if (element.textContent !== text) {
        element.textContent = text;
      }
    },
    setAttribute: function (element, name, value) {
      if (element.getAttribute(name) !== value) element.setAttribute(name, value);
    },
  });
})();
