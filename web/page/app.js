// The page: the list of programs, and for the chosen one its terminal, its
// graphics screen and its files. Each run is a worker of its own (worker.js)
// holding a fresh instance of the module, so Stop simply ends the worker,
// also while the program computes.
'use strict';

// The files each program reads or writes in its current directory. input.$$$
// is linkscan's scratch file: it is listed only while it exists.
const PROGRAM_FILES = {
  knapsack: ['rukzak.dat'],
  powlen: ['input.txt', 'output.txt'],
  linkscan: ['input.txt', 'output.txt', 'input.$$$'],
  gridsum: ['input.txt', 'output.txt'],
  cmdrun: ['input.txt', 'output.txt'],
  bridge: ['input.txt', 'output.txt'],
  wordhist: ['data-10.txt', 'res-10.txt'],
};
const SCRATCH_FILE = 'input.$$$';
const GRAPHICS_PROGRAMS = new Set(['plotfx', 'queenmate', 'stepdraw']);
const WIDTH = 640, HEIGHT = 480;
const RUNTIME_ERROR = /Runtime error \d{3} at [0-9A-F]{4}:[0-9A-F]{4}\./;

// Code page 866, the programs' character set, for the files panel.
const cp866 = (() => {
  const decoder = new TextDecoder('ibm866');
  const table = decoder.decode(Uint8Array.from({length: 256}, (_, i) => i));
  const codes = new Map();
  for (let i = 0; i < 256; i++) codes.set(table[i], i);
  return {
    decode: (bytes) => decoder.decode(bytes),
    encode: (text) => Uint8Array.from(Array.from(text), (c) => codes.has(c) ? codes.get(c) : 0x3f),
  };
})();

function hexBytes(hex) {
  const bytes = new Uint8Array(hex.length / 2);
  for (let i = 0; i < bytes.length; i++) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
  return bytes;
}

// Each program's files as the panel holds them, first its examples.
const programFiles = {};
for (const program of ETUDES_PROGRAMS) {
  const files = {};
  for (const [name, hex] of Object.entries(ETUDES_EXAMPLES[program.name] || {})) files[name] = hexBytes(hex);
  programFiles[program.name] = files;
}

const moduleReady = (async () => {
  const response = fetch('etudes.wasm');
  try {
    return await WebAssembly.compileStreaming(response);
  } catch (_) {  // a server that does not say application/wasm
    return WebAssembly.compile(await (await fetch('etudes.wasm')).arrayBuffer());
  }
})();

const $ = (id) => document.getElementById(id);
const utf8 = new TextEncoder();

const terminal = new Terminal({cols: 80, rows: 25, fontFamily: 'monospace', fontSize: 14, scrollback: 2000});
terminal.open($('terminal'));

// What the tests and the benchmark read of the page.
const state = {program: null, running: false, code: null, output: '', errorMessage: null, frames: 0,
  screenOpen: false, files: programFiles,
  // The first output, in ms since the page was opened; the keys sent, and
  // for each frame [the number of keys sent before it, ms from the last of
  // them to the paint, ms to the frame's arrival].
  firstOutputAt: null, keysSent: 0, lastKeyAt: null, frameKeys: null, paints: []};
window.etudes = state;

let worker = null;
let runs = 0;  // runs begun, so that only the latest one starts its worker

// --- the program list and the addresses -----------------------------------

function showList() {
  const list = $('program-list');
  for (const program of ETUDES_PROGRAMS) {
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.href = '#' + program.name;
    link.textContent = program.name;
    link.id = 'link-' + program.name;
    const purpose = document.createElement('span');
    purpose.className = 'purpose';
    purpose.textContent = program.purpose;
    item.append(link, purpose);
    list.append(item);
  }
}

function choose() {
  const name = decodeURIComponent(location.hash.slice(1));
  const program = ETUDES_PROGRAMS.find((p) => p.name === name);
  for (const link of document.querySelectorAll('#program-list a')) {
    link.classList.toggle('current', link.id === 'link-' + name);
  }
  $('welcome').hidden = Boolean(program);
  if (!program) {
    stop();
    $('program').hidden = true;
    return;
  }
  state.program = name;
  $('program').hidden = false;
  $('program-name').textContent = name;
  $('program-purpose').textContent = program.purpose;
  $('screen-area').hidden = !GRAPHICS_PROGRAMS.has(name);
  clearScreen();
  showFiles();
  run();
}

// --- runs -----------------------------------------------------------------

async function run() {
  stop();
  const program = state.program;
  terminal.reset();
  terminal.focus();
  Object.assign(state, {running: true, code: null, output: '', errorMessage: null, screenOpen: false});
  setStatus('running');
  $('error-message').hidden = true;
  $('run').disabled = false;
  $('stop').disabled = false;
  const run = ++runs;
  const module = await moduleReady;
  if (run !== runs) return;  // another run began meanwhile
  const files = {};
  for (const [name, bytes] of Object.entries(programFiles[program])) files[name] = bytes.slice();
  worker = new Worker('worker.js');
  const me = worker;
  worker.onmessage = (event) => { if (worker === me) fromProgram(event.data); };
  worker.onerror = (event) => {
    if (worker === me) fromProgram({kind: 'failed', text: event.message || 'the program failed'});
  };
  worker.postMessage({kind: 'start', module, program, files});
}

function stop() {
  runs++;
  if (!worker && !state.running) return;
  if (worker) worker.terminate();
  worker = null;
  state.running = false;
  setStatus('stopped');
  $('stop').disabled = true;
  $('screen').classList.add('closed');
}

function fromProgram(message) {
  switch (message.kind) {
    case 'out':
      terminal.write(message.bytes);
      if (state.firstOutputAt === null) state.firstOutputAt = performance.now();
      state.output += new TextDecoder().decode(message.bytes);
      break;
    case 'screen-open':
      openScreen(message.palette);
      break;
    case 'frame':
      showFrame(message.pixels);
      break;
    case 'screen-close':
      state.screenOpen = false;
      $('screen').classList.add('closed');
      terminal.focus();
      break;
    case 'end':
      ended(message.code, message.files);
      break;
    case 'failed':
      terminal.write('\r\n' + message.text + '\r\n');
      ended(null, null);
      break;
    case 'log':
      console.log(message.text);
      break;
  }
}

function ended(code, files) {
  worker.terminate();
  worker = null;
  state.running = false;
  state.code = code;
  $('stop').disabled = true;
  setStatus(code === null ? 'failed to start' : 'exit code ' + code);
  const error = state.output.match(RUNTIME_ERROR);
  if (error && code !== 0) {
    state.errorMessage = error[0];
    $('error-message').textContent = error[0];
    $('error-message').hidden = false;
  }
  if (files) takeFiles(files);
}

function setStatus(text) {
  $('status').textContent = text;
}

// --- keys -------------------------------------------------------------------

function sendKeys(text) {
  if (!worker) return;
  worker.postMessage({kind: 'keys', bytes: utf8.encode(text)});
  state.keysSent++;
  state.lastKeyAt = performance.now();
}

terminal.onData(sendKeys);

// A key typed on the canvas, as the terminal would send it.
function canvasKey(event) {
  if (event.key === 'Enter') return '\r';
  if (event.key === 'Backspace') return '\x7f';
  if (event.key === 'Escape') return '\x1b';
  if (event.key === 'Tab') return '\t';
  if (event.key.length !== 1 && Array.from(event.key).length !== 1) return null;
  if (event.ctrlKey && !event.altKey) {
    const code = event.key.toUpperCase().charCodeAt(0);
    return code >= 64 && code < 96 ? String.fromCharCode(code - 64) : null;
  }
  return event.altKey && !event.ctrlKey ? null : event.key;
}

$('screen').addEventListener('keydown', (event) => {
  const text = canvasKey(event);
  if (text === null) return;
  event.preventDefault();
  sendKeys(text);
});

// --- the graphics screen --------------------------------------------------

const canvas = $('screen');
const context = canvas.getContext('2d', {alpha: false});
const image = context.createImageData(WIDTH, HEIGHT);
const imageWords = new Uint32Array(image.data.buffer);
let colours = new Uint32Array(256);

function clearScreen() {
  context.fillStyle = '#000';
  context.fillRect(0, 0, WIDTH, HEIGHT);
  pendingFrame = null;
  canvas.classList.remove('closed');
  state.frames = 0;
}

// The palette as the words of an ImageData (bytes R, G, B, A in memory), one
// word for every byte value a pixel can hold (the colour of its low four
// bits), so that a frame is turned into the picture by one look-up a pixel.
function openScreen(palette) {
  const words = new Uint32Array(256);
  const bytes = new Uint8Array(words.buffer);
  for (let i = 0; i < 256; i++) {
    const rgb = palette[i % palette.length];
    bytes.set([rgb >>> 16 & 255, rgb >>> 8 & 255, rgb & 255, 255], 4 * i);
  }
  colours = words;
  state.screenOpen = true;
  $('screen-area').hidden = false;
  canvas.classList.remove('closed');
  fitScreen();
  canvas.focus();
}

// A frame is painted as soon as it arrives, so a reply shows at the display's
// next refresh. A reply usually brings two frames close together (the first
// drawing after the wait, then the finished picture), so two paints are
// allowed between display refreshes; frames beyond that wait for the next
// refresh and only the latest of them is painted, so a program that presents
// while it draws never makes the page fall behind.
const PAINTS_PER_REFRESH = 2;
let pendingFrame = null;
let paintsThisRefresh = 0;

function showFrame(pixels) {
  pendingFrame = pixels;
  state.frames++;
  if (state.lastKeyAt !== null) {
    state.frameKeys = {keys: state.keysSent, keyAt: state.lastKeyAt, arrived: performance.now() - state.lastKeyAt};
  }
  if (paintsThisRefresh < PAINTS_PER_REFRESH) paintFrame();
}

function nextRefresh() {
  paintsThisRefresh = 0;
  if (pendingFrame !== null) paintFrame();
}

function paintFrame() {
  const pixels = pendingFrame;
  pendingFrame = null;
  if (paintsThisRefresh++ === 0) requestAnimationFrame(nextRefresh);
  for (let i = 0; i < pixels.length; i++) imageWords[i] = colours[pixels[i]];
  context.putImageData(image, 0, 0);
  const key = state.frameKeys;
  if (key) {
    state.frameKeys = null;
    state.paints.push([key.keys, performance.now() - key.keyAt, key.arrived]);
  }
}

// The largest whole-number scale that fits the window (at least 1), so that
// every pixel of the screen is a sharp square of whole device pixels.
function fitScreen() {
  const ratio = window.devicePixelRatio || 1;
  const room = Math.min($('run-area').clientWidth, window.innerWidth) * ratio;
  const fit = Math.floor(Math.min(room / WIDTH, (window.innerHeight - 20) * ratio / HEIGHT));
  const scale = Math.max(1, fit) / ratio;
  canvas.style.width = WIDTH * scale + 'px';
  canvas.style.height = HEIGHT * scale + 'px';
}

window.addEventListener('resize', fitScreen);

// --- the files panel --------------------------------------------------------

function fileNames(program) {
  const names = PROGRAM_FILES[program] || [];
  return names.filter((name) => name !== SCRATCH_FILE || name in programFiles[program]);
}

function showFiles() {
  const program = state.program;
  const names = fileNames(program);
  $('files-area').hidden = names.length === 0;
  const box = $('files');
  box.replaceChildren();
  for (const name of names) box.append(fileView(program, name));
}

function takeFiles(files) {
  const program = state.program;
  const kept = programFiles[program];
  for (const name of PROGRAM_FILES[program] || []) {
    if (name in files) kept[name] = files[name]; else delete kept[name];
  }
  showFiles();
}

function fileView(program, name) {
  const files = programFiles[program];
  const view = document.createElement('div');
  view.className = 'file';
  view.dataset.name = name;
  const title = document.createElement('span');
  title.className = 'name';
  title.textContent = name + ' ';
  const size = document.createElement('span');
  size.className = 'size';
  view.append(title, size, ' ');
  const showSize = () => {
    size.textContent = name in files ? '(' + files[name].length + ' bytes) ' : '(no such file) ';
  };
  showSize();

  const upload = document.createElement('input');
  upload.type = 'file';
  upload.hidden = true;
  upload.addEventListener('change', async () => {
    if (!upload.files.length) return;
    files[name] = new Uint8Array(await upload.files[0].arrayBuffer());
    showFiles();
  });
  view.append(upload, button('Upload', () => upload.click()));

  if (name in files) {
    view.append(button('Download', () => download(name, files[name])),
      button('Delete', () => { delete files[name]; showFiles(); }));
    const text = document.createElement('textarea');
    text.spellcheck = false;
    text.value = cp866.decode(files[name]);
    // Edited text is stored in code page 866 with CR LF line ends.
    text.addEventListener('input', () => {
      files[name] = cp866.encode(text.value.replace(/\r?\n/g, '\r\n'));
      showSize();
    });
    view.append(text);
  } else {
    view.append(button('Create', () => { files[name] = new Uint8Array(0); showFiles(); }));
  }
  return view;
}

function button(label, action) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = label;
  b.dataset.action = label.toLowerCase();
  b.addEventListener('click', action);
  return b;
}

function download(name, bytes) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

$('run').addEventListener('click', run);
$('stop').addEventListener('click', stop);
window.addEventListener('hashchange', choose);
showList();
choose();
