// The speaker: the program's tones go to the browser's audio thread, where
// the speaker's own module (speaker_worklet.js) renders them, so a busy page
// does not break a tone.

// What reaches the audio graph, for anyone who wants to know (the page's
// test reads it).
export const audio = {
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

// Fetched before the first click, so that the click only has to start it.
const speakerBytes = fetch('driftbox_speaker.wasm').then((r) => {
  if (!r.ok) throw new Error('driftbox_speaker.wasm: ' + r.status);
  return r.arrayBuffer();
});
// Compiled before the first click too; the default volume is the speaker's
// own (the desktop's), read from its module.
const speakerCompiled = speakerBytes
  .then(async (bytes) => (await import('./speaker_wasm.js')).speakerLater(bytes, 0));
export const speakerDefault = speakerCompiled.then((speaker) => speaker.defaultVolumePercent);

// In percent; null until the page knows it.
let volume = null;
export function setSpeakerVolume(percent) {
  volume = percent;
  if (audio.speaker) audio.speaker.port.postMessage(['volume', volume]);
}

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

// Tones the program posted while the speaker was still on its way to the
// audio thread; they follow it there.
let waiting = null;

function post(tone) {
  audio.speaker.port.postMessage(['tone', ...tone]);
  audio.tonesPosted++;
  if (audio.context.state === 'suspended') audio.context.resume();
}

const Context = window.AudioContext || window.webkitAudioContext;

// A browser's first audio context can take most of a tenth of a second to
// make, so the page makes it before the first click, suspended: it sounds
// nothing until the click resumes it, and the click starts the program at
// once.
let early = null;
export function prepareSound() {
  if (early || soundStarted || !Context) return;
  try {
    early = new Context({ latencyHint: 'interactive' });
    if (early.state !== 'suspended') early.suspend();
  } catch {
    early = null;
  }
}

// Browsers let a page start sound only from the player's key or click; the
// one that starts the program is that one. The program does not wait for
// the speaker: its first tones wait here for it instead.
let soundStarted = null;
export function startSound() {
  if (soundStarted) return soundStarted;
  if (!Context) {
    audio.state = 'no WebAudio';
    return (soundStarted = Promise.resolve());
  }
  const context = early ?? new Context({ latencyHint: 'interactive' });
  audio.context = context;
  audio.sampleRate = context.sampleRate;
  context.onstatechange = () => {
    audio.state = context.state;
    if (context.state === 'running') audio.ran = true;
  };
  audio.state = context.state;
  audio.ran = context.state === 'running';
  const resumed = context.resume();
  waiting = [];
  soundStarted = (async () => {
    if (!context.audioWorklet) throw new Error('no AudioWorklet (the page needs https or this machine)');
    const [bytes] = await Promise.all([speakerBytes, context.audioWorklet.addModule('speaker_worklet.js')]);
    const compiled = await speakerCompiled.catch(() => null);
    const speaker = (wasm) => new AudioWorkletNode(context, 'driftbox-speaker', {
      numberOfInputs: 0,
      outputChannelCount: [1],
      processorOptions: { wasm, volume },
    });
    let node;
    try {
      node = speaker(compiled?.module ?? bytes);
    } catch {
      // A browser that cannot hand a compiled module to its audio thread
      // hands over the bytes.
      node = speaker(bytes);
    }
    node.port.onmessage = report;
    node.onprocessorerror = () => (audio.state = 'failed: the speaker stopped');
    node.connect(context.destination);
    audio.speaker = node;
    for (const tone of waiting) post(tone);
    waiting = null;
    await resumed;
  })().catch((error) => {
    audio.state = 'failed: ' + error.message;
    audio.speaker = null;
    waiting = null;
  });
  return soundStarted;
}

// The program's clock runs at this rate; 0 without sound.
export function sampleRate() {
  return waiting || audio.speaker ? audio.context.sampleRate : 0;
}

// A new run of the program: its clock starts again from 0.
export function newProgram() {
  if (audio.speaker) audio.speaker.port.postMessage(['program']);
  if (waiting) waiting.length = 0;
}

export function postTone(start, divisor, length) {
  // Silent at volume 0, and the audio device may go on resting.
  if (volume === 0) return;
  if (audio.speaker) {
    post([start, divisor, length]);
  } else if (waiting) {
    waiting.push([start, divisor, length]);
  }
}
