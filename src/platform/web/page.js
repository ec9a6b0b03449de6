// The page around the program: the canvas, the keyboard, the sound, and the
// waits in which the program's one long call lets the browser run.
//
// Linked in ahead of the generated code, so it shares its scope (Module,
// HEAPU8, HEAPF32). The program calls in through driftboxPage; the page calls
// the program's exports only while it is suspended in a wait.
var driftboxPage = (function () {
  'use strict';

  const screen = document.getElementById('screen');
  const banner = document.getElementById('banner');
  const message = document.getElementById('message');
  const context2d = screen.getContext('2d', { alpha: false });
  const source = document.createElement('canvas');
  const sourceContext = source.getContext('2d', { alpha: false });

  let ready = false;
  let ended = false;
  let image = null;
  const picture = { width: 0, height: 0, shown: 0 };

  // ---- Picture ----------------------------------------------------------

  // The largest 4:3 area that fits, centred by the page's style.
  function pictureArea(width, height) {
    if (width * 3 >= height * 4) return { width: Math.round((height * 4) / 3), height };
    return { width, height: Math.round((width * 3) / 4) };
  }

  // As on the desktop: the picture is enlarged by whole factors with nearest
  // pixels into the canvas, and the browser brings the canvas to the area's
  // size with linear filtering, so only the seams between pixels blend and
  // every row looks alike. 320x200 fills the same 4:3 area as 640x480.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const area = pictureArea(
      Math.max(1, Math.floor(window.innerWidth * ratio)),
      Math.max(1, Math.floor(window.innerHeight * ratio)),
    );
    screen.style.width = area.width / ratio + 'px';
    screen.style.height = area.height / ratio + 'px';
    if (picture.width === 0) return;
    const width = Math.ceil(area.width / picture.width) * picture.width;
    const height = Math.ceil(area.height / picture.height) * picture.height;
    if (screen.width !== width || screen.height !== height) {
      screen.width = width;
      screen.height = height;
    }
    redraw();
  }

  // Rows top..bottom of the picture onto the canvas (all of it by default).
  function redraw(top = 0, bottom = picture.height) {
    if (image === null || bottom <= top) return;
    const scale = screen.height / picture.height;
    context2d.imageSmoothingEnabled = false;
    context2d.drawImage(source, 0, top, picture.width, bottom - top,
                        0, top * scale, screen.width, (bottom - top) * scale);
  }

  // Rows top..bottom changed; the rest of the picture stands.
  function show(rgba, width, height, top, bottom) {
    if (width !== picture.width || height !== picture.height) {
      picture.width = width;
      picture.height = height;
      source.width = width;
      source.height = height;
      image = sourceContext.createImageData(width, height);
      layout();
    }
    const from = top * width * 4;
    image.data.set(HEAPU8.subarray(rgba + from, rgba + bottom * width * 4), from);
    sourceContext.putImageData(image, 0, 0, 0, top, width, bottom - top);
    redraw(top, bottom);
    picture.shown++;
  }

  let frameQueued = false;
  function requestFrame() {
    if (frameQueued) return;
    frameQueued = true;
    requestAnimationFrame(() => {
      frameQueued = false;
      if (ready) Module._driftbox_present();
    });
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  layout();

  // ---- Waits ------------------------------------------------------------

  // Ends the current wait at once when a key is typed, if it waits for keys.
  let wakeOnKey = null;
  // A message to ourselves gives the browser one turn without the rounding
  // up that timers get.
  let quickTurnDone = null;
  const quickTurn = new MessageChannel();
  quickTurn.port1.onmessage = () => {
    const done = quickTurnDone;
    quickTurnDone = null;
    if (done) done();
  };

  // ms > 0: a timer; 0: one quick turn; < 0: no timer (a key ends it).
  // wakeForKey is 0 or 1.
  function sleep(ms, wakeForKey) {
    return new Promise((resolve) => {
      let timer = null;
      let finished = false;
      const done = () => {
        if (finished) return;
        finished = true;
        if (timer !== null) clearTimeout(timer);
        if (wakeOnKey === done) wakeOnKey = null;
        resolve();
      };
      if (wakeForKey) wakeOnKey = done;
      if (ms > 0) {
        timer = setTimeout(done, ms);
      } else if (ms === 0) {
        quickTurnDone = done;
        quickTurn.port2.postMessage(0);
      }
    });
  }

  // ---- Keyboard ---------------------------------------------------------

  function writeAscii(text, address, size) {
    let i = 0;
    for (; i < text.length && i < size - 1; i++) {
      const code = text.charCodeAt(i);
      // Anything outside ASCII types nothing; a marker keeps it from
      // looking like a shorter name.
      HEAPU8[address + i] = code < 128 ? code : 0x7f;
    }
    HEAPU8[address + i] = 0;
  }

  // The program gets these too, but the browser keeps its own use of them:
  // reload, fullscreen, developer tools and its Ctrl shortcuts. Ctrl+C is the
  // program's way out, so that one stays with the program.
  function browserKeeps(event) {
    if (event.code === 'F5' || event.code === 'F11' || event.code === 'F12') return true;
    return event.ctrlKey && !event.altKey && event.key.toLowerCase() !== 'c';
  }

  function typeKey(event) {
    if (!ready || ended) return false;
    const text = Module._driftbox_key_text();
    writeAscii(event.key, text, 32);
    writeAscii(event.code, text + 32, 32);
    return Module._driftbox_key_down(event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0,
                                     event.metaKey ? 1 : 0, event.shiftKey ? 1 : 0) !== 0;
  }

  window.addEventListener('keydown', (event) => {
    startAudio();
    if (event.key === 'Enter' && event.altKey && !event.ctrlKey && !event.metaKey) {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    if (!typeKey(event)) return;
    if (!browserKeeps(event)) event.preventDefault();
    if (wakeOnKey) wakeOnKey();
  });
  window.addEventListener('pointerdown', () => startAudio());

  // ---- Sound ------------------------------------------------------------

  // What reaches the audio graph, for anyone who wants to know (the page's
  // test reads it).
  const audio = {
    state: 'waiting for a key',
    ran: false,
    sampleRate: 0,
    samplesPlayed: 0,
    loudSamples: 0,
  };
  window.driftboxAudio = audio;
  let audioContext = null;

  // Keeps about this many samples queued in the audio thread: enough to ride
  // out a busy moment of the page, little enough to keep tones on time.
  const kBufferedSamples = 2048;
  const kBlockSamples = 512;
  const kLoud = 1e-3;
  // A running audio device costs several per cent of a core even in
  // silence, so after this long without a tone it is let go until the next.
  const kRestAfterMs = 1000;

  const workletSource = `
    class DriftboxSpeaker extends AudioWorkletProcessor {
      constructor() {
        super();
        this.blocks = [];
        this.offset = 0;
        this.buffered = 0;
        this.asked = 0;
        this.played = 0;
        this.loud = 0;
        this.port.onmessage = (event) => {
          if (event.data === 'flush') {
            this.blocks = [];
            this.offset = 0;
            this.buffered = 0;
            this.asked = 0;
            return;
          }
          this.blocks.push(event.data);
          this.buffered += event.data.length;
          this.asked = Math.max(0, this.asked - event.data.length);
        };
      }
      process(inputs, outputs) {
        const out = outputs[0][0];
        let i = 0;
        while (i < out.length && this.blocks.length > 0) {
          const block = this.blocks[0];
          const n = Math.min(out.length - i, block.length - this.offset);
          for (let k = 0; k < n; k++) {
            const s = block[this.offset + k];
            out[i + k] = s;
            if (Math.abs(s) > ${kLoud}) this.loud++;
          }
          i += n;
          this.offset += n;
          this.buffered -= n;
          if (this.offset === block.length) {
            this.blocks.shift();
            this.offset = 0;
          }
        }
        // Short of samples the output stays silent; the stream is not
        // skipped, so a tone comes late rather than cut.
        this.played += out.length;
        if (this.buffered + this.asked < ${kBufferedSamples}) {
          this.asked += ${kBlockSamples};
          this.port.postMessage({ want: ${kBlockSamples}, played: this.played, loud: this.loud });
        }
        return true;
      }
    }
    registerProcessor('driftbox-speaker', DriftboxSpeaker);
  `;

  let idleSince = null;  // when the synth was last found with nothing to play
  let speaker = null;  // the worklet node, when there is one

  // All that is queued in the audio thread is silence once the synth has
  // been idle for longer than the queue lasts; it would only hold back the
  // next tone.
  function dropQueuedSilence() {
    const queueMs = ((2 * (kBufferedSamples + kBlockSamples)) / audioContext.sampleRate) * 1000;
    if (speaker && idleSince !== null && performance.now() - idleSince > queueMs) {
      speaker.port.postMessage('flush');
    }
  }

  function render(count) {
    if (!ready) return new Float32Array(count);
    const address = Module._driftbox_render_audio(count);
    const block = HEAPF32.slice(address >> 2, (address >> 2) + count);
    if (!Module._driftbox_audio_idle()) {
      idleSince = null;
    } else if (idleSince === null) {
      idleSince = performance.now();
    } else if (performance.now() - idleSince > kRestAfterMs && audioContext.state === 'running') {
      dropQueuedSilence();
      audioContext.suspend();
    }
    return block;
  }

  function toneQueued() {
    if (!audioContext || ended) return;
    dropQueuedSilence();
    idleSince = null;
    if (audioContext.state === 'suspended') audioContext.resume();
  }

  function startSynth() {
    if (ready && audioContext) Module._driftbox_start_audio(audioContext.sampleRate);
  }

  async function connectWorklet(context) {
    const url = URL.createObjectURL(new Blob([workletSource], { type: 'text/javascript' }));
    await context.audioWorklet.addModule(url);
    const node = new AudioWorkletNode(context, 'driftbox-speaker', {
      numberOfInputs: 0,
      outputChannelCount: [1],
    });
    node.port.onmessage = (event) => {
      audio.samplesPlayed = event.data.played;
      audio.loudSamples = event.data.loud;
      const block = render(event.data.want);
      node.port.postMessage(block, [block.buffer]);
    };
    node.connect(context.destination);
    speaker = node;
  }

  // Pages served without a secure context have no worklets.
  function connectScriptProcessor(context) {
    const node = context.createScriptProcessor(kBufferedSamples, 0, 1);
    node.onaudioprocess = (event) => {
      const out = event.outputBuffer.getChannelData(0);
      out.set(render(out.length));
      audio.samplesPlayed += out.length;
      for (let i = 0; i < out.length; i++) if (Math.abs(out[i]) > kLoud) audio.loudSamples++;
    };
    node.connect(context.destination);
  }

  // Browsers let a page start sound only from the player's first key or
  // click; the start-up notice's SPACE is that key.
  function startAudio() {
    banner.hidden = true;
    if (audioContext || ended) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      audio.state = 'no WebAudio';
      return;
    }
    const context = new Context({ latencyHint: 'interactive' });
    audioContext = context;
    audio.sampleRate = context.sampleRate;
    context.onstatechange = () => {
      audio.state = context.state;
      if (context.state === 'running') audio.ran = true;
    };
    audio.state = context.state;
    audio.ran = context.state === 'running';
    startSynth();
    const connect = context.audioWorklet ? connectWorklet(context) : connectScriptProcessor(context);
    Promise.resolve(connect)
      .then(() => context.resume())
      .catch((error) => (audio.state = 'failed: ' + error));
  }

  // ---- Start and end ----------------------------------------------------

  function say(text) {
    message.textContent = text;
    message.hidden = false;
  }

  Module.onRuntimeInitialized = () => {
    ready = true;
    startSynth();
  };
  Module.printErr = (text) => console.warn(text);
  function stopped(why) {
    ended = true;
    say('DRIFTBOX has stopped: ' + why);
  }
  Module.onAbort = stopped;

  return {
    sleep,
    requestFrame,
    show,
    toneQueued,
    picture,
    ended() {
      ended = true;
      banner.hidden = true;
      say('DRIFTBOX has ended');
      // Let the last tone finish before letting the sound device go.
      if (audioContext) setTimeout(() => audioContext.close(), 2000);
    },
    failed: stopped,
    get isEnded() {
      return ended;
    },
  };
})();
