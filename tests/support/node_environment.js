// Tests compiled to WebAssembly see the environment they are started in.
Module['preRun'] = [function () { Object.assign(ENV, process.env); }];
