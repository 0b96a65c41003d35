// The page's side of the browser services: each file adds one helper to Module.pm, and the C++
// services call them through EM_JS.
Module.pm = Module.pm || {};
// A malloc'd UTF-8 copy of a string, freed by the C++ side (js_text.hpp).
Module.pm.text = (value) => {
  const size = lengthBytesUTF8(value) + 1;
  const at = _malloc(size);
  stringToUTF8(value, at, size);
  return at;
};
