// Tests compiled to WebAssembly see the environment they are started in
// (where they read it at all).
Module['preRun'] = [function () {
  if (typeof ENV !== 'undefined') Object.assign(ENV, process.env);
}];
