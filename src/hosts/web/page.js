// The page around the program: the canvas, the keyboard and the on-screen
// keys, the sound, the waits in which the program's one long call lets the
// browser run, and the start and end of each run of the program.
//
// driftbox.js makes a fresh instance of the program for every run
// (createDriftbox); the instance calls the page through the host object it is
// given (Module.host), and the page calls the instance's exports only while
// the program is suspended in a wait.
(function () {
  'use strict';

  const byId = (id) => document.getElementById(id);
  const body = document.body;
  const stage = byId('stage');
  const screen = byId('screen');
  const banner = byId('banner');
  const endPanel = byId('end');
  const message = byId('message');
  const controls = byId('controls');
  const volumeSlider = byId('volume');
  const volumeLevel = byId('volume-level');
  const keypad = byId('keypad');

  // The program's files are fetched and compiled once; each run instantiates
  // them afresh.
  const programModule = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch('driftbox.wasm'))
    : fetch('driftbox.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
  const speakerBytes = fetch('driftbox_speaker.wasm').then((r) => {
    if (!r.ok) throw new Error('driftbox_speaker.wasm: ' + r.status);
    return r.arrayBuffer();
  });

  // 'waiting' for the first click or key, 'starting', 'running', 'ended'.
  let phase = 'waiting';
  let run = null;

  // ---- Picture ----------------------------------------------------------

  // What the program last showed, for anyone who wants to know (the page's
  // test reads it): its screen's size and how many pictures it put up.
  const picture = { width: 0, height: 0, shown: 0 };

  // The canvas takes one canvas pixel per device pixel; the program scales
  // its picture into it as the desktop does (whole factors with nearest
  // pixels, then linear filtering into the 4:3 area), so the browser only
  // copies the rows that changed. A desynchronized canvas reaches the screen
  // without a trip through the page's rendering, which in play is most of
  // what a picture costs.
  const context2d = screen.getContext('2d', { alpha: false, desynchronized: true });
  // The size the program draws for, and the size the page would have.
  const canvas = { width: screen.width, height: screen.height };
  const wanted = { width: screen.width, height: screen.height };
  let image = null;
  let imagePixels = 0;

  // The largest 4:3 area that fits, as the desktop's window takes it.
  function pictureArea(width, height) {
    if (width * 3 >= height * 4) return { width: Math.min(width, Math.floor((height * 8 + 3) / 6)), height };
    return { width, height: Math.min(height, Math.floor((width * 6 + 4) / 8)) };
  }

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const room = pictureArea(
      Math.max(1, Math.floor(stage.clientWidth * ratio)),
      Math.max(1, Math.floor(stage.clientHeight * ratio)),
    );
    screen.style.width = room.width / ratio + 'px';
    screen.style.height = room.height / ratio + 'px';
    if (!sizeObserved) resizeCanvas(room.width, room.height);
  }

  // Where the browser says how many device pixels the canvas covers, that
  // is its size; elsewhere the CSS size times the pixel ratio.
  let sizeObserved = false;
  if (window.ResizeObserver) {
    try {
      new ResizeObserver((entries) => {
        const box = entries[0].devicePixelContentBoxSize;
        if (!box) return;
        sizeObserved = true;
        resizeCanvas(box[0].inlineSize, box[0].blockSize);
      }).observe(screen, { box: 'device-pixel-content-box' });
    } catch {
      sizeObserved = false;
    }
  }

  function resizeCanvas(width, height) {
    wanted.width = width;
    wanted.height = height;
    applyCanvasSize();
  }

  function applyCanvasSize() {
    // After the end the last picture stands, scaled by the browser.
    if (phase === 'ended' || (wanted.width === canvas.width && wanted.height === canvas.height)) return;
    canvas.width = screen.width = wanted.width;
    canvas.height = screen.height = wanted.height;
    image = null;
    wake();
  }

  // Rows top..bottom of the program's canvas pixels changed.
  function show(heap, pixels, width, height, top, bottom, screenWidth, screenHeight) {
    if (width !== screen.width || height !== screen.height) return;
    // The image data is a view of the program's memory: nothing is copied
    // on the way to the canvas.
    if (image === null || image.data.buffer !== heap.buffer || imagePixels !== pixels) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pixels, width * height * 4), width, height);
      imagePixels = pixels;
    }
    context2d.putImageData(image, 0, 0, 0, top, width, bottom - top);
    picture.width = screenWidth;
    picture.height = screenHeight;
    picture.shown++;
  }

  if (window.ResizeObserver) {
    new ResizeObserver(layout).observe(stage);
  } else {
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
  }

  // ---- Waits ------------------------------------------------------------

  // Ends the current wait at once: for a key when it waits for keys, and for
  // a new canvas size always.
  let wakeOnKey = null;
  let wakeForPicture = null;
  // A message to ourselves gives the browser one turn without the rounding
  // up that timers get.
  let quickTurnDone = null;
  const quickTurn = new MessageChannel();
  quickTurn.port1.onmessage = () => {
    const done = quickTurnDone;
    quickTurnDone = null;
    if (done) done();
  };

  // The program's longest stretch without giving the browser a turn, how
  // many turns it gave, and how far the program's time stood at most ahead
  // of the page's clock, and of the last turn in which keys could reach it,
  // where it read the keys.
  const runs = { longestMs: 0, resumedAt: 0, yields: 0, keyReadLeadMs: 0, keyReadStaleMs: 0 };

  // ms > 0: a timer; 0: one quick turn; < 0: no timer (a key ends it).
  // wakeForKey is 0 or 1.
  function sleep(ms, wakeForKey) {
    const now = performance.now();
    runs.longestMs = Math.max(runs.longestMs, now - runs.resumedAt);
    runs.yields++;
    return new Promise((resolve) => {
      let timer = null;
      let finished = false;
      const done = () => {
        if (finished) return;
        finished = true;
        if (timer !== null) clearTimeout(timer);
        if (wakeOnKey === done) wakeOnKey = null;
        if (wakeForPicture === done) wakeForPicture = null;
        runs.resumedAt = performance.now();
        resolve();
      };
      if (wakeForKey) wakeOnKey = done;
      wakeForPicture = done;
      if (ms > 0) {
        timer = setTimeout(done, ms);
      } else if (ms === 0) {
        quickTurnDone = done;
        quickTurn.port2.postMessage(0);
      }
    });
  }

  function wake() {
    if (wakeForPicture) wakeForPicture();
  }

  // ---- Keys ---------------------------------------------------------------

  function writeAscii(heap, text, address, size) {
    let i = 0;
    for (; i < text.length && i < size - 1; i++) {
      const code = text.charCodeAt(i);
      // Anything outside ASCII types nothing; a marker keeps it from
      // looking like a shorter name.
      heap[address + i] = code < 128 ? code : 0x7f;
    }
    heap[address + i] = 0;
  }

  // Gives a key-down (a KeyboardEvent, or an on-screen key in its terms) to
  // the program, with the moment it was pressed; true when it typed a key there.
  function typeKey(key, timeStamp = key.timeStamp ?? performance.now()) {
    if (phase !== 'running' || !run || !run.module._driftbox_key_down) return false;
    const module = run.module;
    const text = module._driftbox_key_text();
    writeAscii(module.HEAPU8, key.key, text, 32);
    writeAscii(module.HEAPU8, key.code, text + 32, 32);
    const numLock = key.getModifierState ? key.getModifierState('NumLock') : false;
    const typed = module._driftbox_key_down(key.ctrlKey ? 1 : 0, key.altKey ? 1 : 0,
                                            key.metaKey ? 1 : 0, key.shiftKey ? 1 : 0,
                                            numLock ? 1 : 0, timeStamp) !== 0;
    if (typed && wakeOnKey) wakeOnKey();
    return typed;
  }

  // The program gets these too, but the browser keeps its own use of them:
  // reload, fullscreen, developer tools and its Ctrl shortcuts. Ctrl+C is the
  // program's way out, so that one stays with the program.
  function browserKeeps(event) {
    if (event.code === 'F5' || event.code === 'F11' || event.code === 'F12') return true;
    return event.ctrlKey && !event.altKey && event.key.toLowerCase() !== 'c';
  }

  const kModifiers = ['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'NumLock', 'OS'];

  function onControl(event) {
    return event.target instanceof Element && event.target.closest('#controls, #end') !== null;
  }

  window.addEventListener('keydown', (event) => {
    body.classList.remove('pointer');
    if (event.key === 'Enter' && event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    // The volume slider and the buttons keep their own keys.
    if (onControl(event)) return;
    if (phase === 'waiting') {
      if (kModifiers.includes(event.key) || browserKeeps(event)) return;
      // The key that starts the program is not one for the game.
      event.preventDefault();
      begin();
      return;
    }
    if (phase === 'ended') {
      if (event.key === 'Enter' && !event.repeat) {
        event.preventDefault();
        playAgain();
      }
      return;
    }
    if (!typeKey(event)) return;
    if (!browserKeeps(event)) event.preventDefault();
  });

  stage.addEventListener('pointerdown', (event) => {
    if (phase === 'waiting' && !onControl(event)) begin();
  });

  // Controls show while the mouse moves, and leave the picture alone in play.
  let pointerTimer = null;
  window.addEventListener('pointermove', (event) => {
    if (event.pointerType !== 'mouse') return;
    body.classList.add('pointer');
    clearTimeout(pointerTimer);
    pointerTimer = setTimeout(() => body.classList.remove('pointer'), 2500);
  });

  // ---- On-screen keys -----------------------------------------------------

  // Shown on touch screens only. A held key repeats as a keyboard's does:
  // once, then after half a second about 30 times a second.
  const kRepeatDelayMs = 500;
  const kRepeatEveryMs = 33;
  const touchScreen = navigator.maxTouchPoints > 0 ||
    (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches);

  function setUpKeypad() {
    keypad.hidden = false;
    body.classList.add('touch');
    keypad.prepend(controls);
    for (const button of keypad.querySelectorAll('button[data-key]')) {
      const key = { key: button.dataset.key, code: button.dataset.code };
      let repeat = null;
      const release = () => {
        clearTimeout(repeat);
        clearInterval(repeat);
        repeat = null;
        button.classList.remove('held');
      };
      button.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        if (phase === 'waiting') {
          begin();
          return;
        }
        if (phase === 'ended') return;
        release();
        button.classList.add('held');
        button.setPointerCapture?.(event.pointerId);
        typeKey(key, event.timeStamp);
        if (button.hasAttribute('data-repeat')) {
          repeat = setTimeout(() => {
            repeat = setInterval(() => typeKey(key), kRepeatEveryMs);
          }, kRepeatDelayMs);
        }
      });
      for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
        button.addEventListener(type, release);
      }
      button.addEventListener('contextmenu', (event) => event.preventDefault());
    }
  }
  if (touchScreen) setUpKeypad();

  // ---- Fullscreen ---------------------------------------------------------

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }
  byId('fullscreen').addEventListener('click', (event) => {
    toggleFullscreen();
    event.currentTarget.blur();
  });

  // ---- Sound ----------------------------------------------------------------

  // What reaches the audio graph, for anyone who wants to know (the page's
  // test reads it).
  const audio = {
    state: 'waiting for a key',
    ran: false,
    sampleRate: 0,
    samplesPlayed: 0,
    loudSamples: 0,
    tonesPosted: 0,
    leastSlackSamples: -1,
    context: null,
    speaker: null,
  };
  window.driftboxAudio = audio;

  // A running audio device costs several per cent of a core even in
  // silence, so after this long without a tone it is let go until the next.
  const kRestAfterSeconds = 1;
  const kVolumeKey = 'driftbox.volume';
  let volume = null;

  function storedVolume() {
    try {
      const text = localStorage.getItem(kVolumeKey);
      if (text === null || !/^\d{1,3}$/.test(text)) return null;
      const value = Number(text);
      return value <= 100 ? value : null;
    } catch {
      return null;
    }
  }

  function setVolume(percent, remember) {
    volume = Math.min(100, Math.max(0, Math.round(percent)));
    volumeSlider.value = String(volume);
    volumeLevel.textContent = volume + ' %';
    if (audio.speaker) audio.speaker.port.postMessage(['volume', volume]);
    if (remember) {
      try {
        localStorage.setItem(kVolumeKey, String(volume));
      } catch {
        // A page that may not store anything plays at the default next time.
      }
    }
  }

  // The default is the speaker's own (the desktop's), read from its module.
  const speakerDefaults = speakerBytes
    .then(async (bytes) => (await import('./speaker_wasm.js')).speakerLater(bytes, 0))
    .then((speaker) => speaker.defaultVolumePercent);
  volumeSlider.disabled = true;
  speakerDefaults.then((percent) => {
    audio.defaultVolume = percent;
    if (volume === null) setVolume(storedVolume() ?? percent, false);
  }).catch((error) => console.warn('DRIFTBOX: no default volume: ' + error))
    .finally(() => {
      volumeSlider.disabled = false;
      if (volume === null) setVolume(Number(volumeSlider.value), false);
    });
  volumeSlider.addEventListener('input', () => setVolume(Number(volumeSlider.value), true));
  volumeSlider.addEventListener('change', () => volumeSlider.blur());

  function report(event) {
    const data = event.data;
    audio.samplesPlayed = data.played;
    audio.loudSamples = data.loud;
    audio.leastSlackSamples = data.leastSlack;
    const context = audio.context;
    // Rest only when every tone posted has come in and finished long ago.
    if (data.idleSeconds > kRestAfterSeconds && data.tones === audio.tonesPosted &&
        context.state === 'running') {
      context.suspend();
    }
  }

  // Browsers let a page start sound only from the player's key or click;
  // the one that starts the program is that one. Resolves once the speaker
  // is in the audio thread, or sound is found missing.
  let soundStarted = null;
  function startSound() {
    if (soundStarted) return soundStarted;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      audio.state = 'no WebAudio';
      return (soundStarted = Promise.resolve());
    }
    const context = new Context({ latencyHint: 'interactive' });
    audio.context = context;
    audio.sampleRate = context.sampleRate;
    context.onstatechange = () => {
      audio.state = context.state;
      if (context.state === 'running') audio.ran = true;
    };
    audio.state = context.state;
    audio.ran = context.state === 'running';
    const resumed = context.resume();
    soundStarted = (async () => {
      if (!context.audioWorklet) throw new Error('no AudioWorklet (the page needs https or this machine)');
      const [bytes] = await Promise.all([speakerBytes, context.audioWorklet.addModule('speaker_worklet.js')]);
      await speakerDefaults.catch(() => null);
      const node = new AudioWorkletNode(context, 'driftbox-speaker', {
        numberOfInputs: 0,
        outputChannelCount: [1],
        processorOptions: { wasm: bytes, volume: volume ?? Number(volumeSlider.value) },
      });
      node.port.onmessage = report;
      node.onprocessorerror = () => (audio.state = 'failed: the speaker stopped');
      node.connect(context.destination);
      audio.speaker = node;
      await resumed;
    })().catch((error) => {
      audio.state = 'failed: ' + error.message;
      audio.speaker = null;
    });
    return soundStarted;
  }

  function postTone(start, divisor, length) {
    const node = audio.speaker;
    // Silent at volume 0, and the audio device may go on resting.
    if (!node || volume === 0) return;
    node.port.postMessage(['tone', start, divisor, length]);
    audio.tonesPosted++;
    if (audio.context.state === 'suspended') audio.context.resume();
  }

  // ---- Runs of the program --------------------------------------------------

  // The program's calls into the page, for one run. A run that another has
  // replaced shows and plays nothing, and its next wait never ends.
  function hostFor(thisRun) {
    const current = () => run === thisRun;
    return {
      sleep: (ms, wakeForKey) => (current() ? sleep(ms, wakeForKey) : new Promise(() => {})),
      canvasWidth: () => canvas.width,
      canvasHeight: () => canvas.height,
      show: (...picture) => current() && show(...picture),
      sampleRate: () => (audio.speaker ? audio.context.sampleRate : 0),
      tone: (start, divisor, length) => current() && postTone(start, divisor, length),
      keysRead: (lead, stale) => {
        runs.keyReadLeadMs = Math.max(runs.keyReadLeadMs, lead);
        runs.keyReadStaleMs = Math.max(runs.keyReadStaleMs, stale);
      },
      ended: () => finish(thisRun, 'DRIFTBOX has ended'),
      failed: (why) => finish(thisRun, 'DRIFTBOX has stopped: ' + why),
    };
  }

  // Starts a run of the program afresh: a new instance, so every record of
  // the program, its machine and its random generator begin as at first; a
  // run still going is dropped. `options` is kept with the run for features
  // that start one their own way.
  async function startProgram(options = {}) {
    const thisRun = { options, module: null };
    run = thisRun;
    phase = 'running';
    wakeOnKey = wakeForPicture = null;
    applyCanvasSize();
    body.classList.add('playing');
    body.classList.remove('ended');
    endPanel.hidden = true;
    banner.hidden = true;
    if (audio.speaker) audio.speaker.port.postMessage(['program']);
    runs.longestMs = 0;
    runs.resumedAt = performance.now();
    let compiled;
    try {
      compiled = await programModule;
    } catch (error) {
      finish(thisRun, 'DRIFTBOX could not load: ' + error.message);
      return;
    }
    const module = {
      host: hostFor(thisRun),
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled, imports)
          .then((instance) => {
            // The program's first stretch runs from here to its first wait.
            runs.resumedAt = performance.now();
            receive(instance);
          })
          .catch((error) => finish(thisRun, 'DRIFTBOX could not start: ' + error.message));
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (why) => finish(thisRun, 'DRIFTBOX has stopped: ' + why),
    };
    thisRun.module = module;
    createDriftbox(module);
  }

  async function begin() {
    if (phase !== 'waiting' && phase !== 'ended') return;
    phase = 'starting';
    banner.hidden = true;
    endPanel.hidden = true;
    await startSound();
    startProgram();
  }

  function playAgain() {
    begin();
  }

  function finish(thisRun, text) {
    if (run !== thisRun || phase === 'ended') return;
    phase = 'ended';
    wakeOnKey = wakeForPicture = null;
    body.classList.remove('playing');
    body.classList.add('ended');
    message.textContent = text;
    endPanel.hidden = false;
  }

  byId('again').addEventListener('click', () => playAgain());

  layout();

  // ---- Offline ----------------------------------------------------------------

  // After the first visit the page plays from its own cache, without the
  // server. Service workers need a secure context (https, or this machine).
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn('DRIFTBOX: no offline copy: ' + error.message);
    });
  }

  window.driftboxPage = {
    start: startProgram,
    picture,
    runs,
    get phase() {
      return phase;
    },
    get isEnded() {
      return phase === 'ended';
    },
  };
})();
