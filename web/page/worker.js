// Runs one program of the module in this worker: the page sends the compiled
// module, the program's name and its files; the program's output, its
// screen frames and, at the end, its exit code and files go back. Typed keys
// arrive as UTF-8 bytes and wake the program when it waits for them. The page
// ends a run early by ending this worker.
'use strict';
importScripts('etudes.js');

const RUN_DIR = '/run';
let module = null;
const keys = [];

function wake() {
  if (module && module.etudesWake) module.etudesWake();
}

function writeFiles(FS, files) {
  FS.mkdir(RUN_DIR);
  FS.chdir(RUN_DIR);
  for (const [name, bytes] of Object.entries(files)) FS.writeFile(name, bytes);
}

function readFiles(FS) {
  const files = {};
  for (const name of FS.readdir(RUN_DIR)) {
    if (name === '.' || name === '..') continue;
    const path = RUN_DIR + '/' + name;
    if (FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path);
  }
  return files;
}

async function start(message) {
  module = await createEtudes({
    etudesKeys: keys,
    etudesWake: null,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(message.module, imports).then((instance) => receive(instance, message.module));
      return {};
    },
    printErr(text) { postMessage({kind: 'log', text}); },
    onAbort(what) { postMessage({kind: 'failed', text: 'The program failed: ' + what}); },
  });
  writeFiles(module.FS, message.files);
  postMessage({kind: 'started'});
  const code = await module.ccall('etudes_run', 'number', ['string'], [message.program], {async: true});
  postMessage({kind: 'end', code, files: readFiles(module.FS)});
}

onmessage = (event) => {
  const message = event.data;
  if (message.kind === 'start') {
    start(message).catch((error) => postMessage({kind: 'failed', text: String(error && error.stack || error)}));
  } else if (message.kind === 'keys') {
    for (const b of message.bytes) keys.push(b);
    wake();
  }
};
