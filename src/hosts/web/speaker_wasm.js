// The speaker's synth, compiled to WebAssembly as a module of its own
// (driftbox_speaker.wasm), wrapped for the audio thread: the worklet queues
// each tone the program posts and renders the stream from it. Whatever else
// loads the module (the page, for its default volume; a test, to render the
// stream a tone list should give) goes through here too.

// The module asks its host only to hear of memory growth and to stop.
function hostFunctions() {
  return {
    env: { emscripten_notify_memory_growth() {} },
    wasi_snapshot_preview1: {
      proc_exit(code) {
        throw new Error(`the speaker's synth stopped (${code})`);
      },
    },
  };
}

function wrap(instance, sampleRate, volumePercent) {
  const exports = instance.exports;
  exports._initialize();
  const defaultVolumePercent = exports.speaker_default_volume_percent();
  if (sampleRate > 0) exports.speaker_start(sampleRate, volumePercent ?? defaultVolumePercent);
  return {
    defaultVolumePercent,
    // In percent, as the desktop's --volume; a change glides in over a few
    // milliseconds while a tone sounds.
    setVolume(percent) {
      exports.speaker_set_volume(percent);
    },
    // Start and length in samples of the program's clock; divisor 0 is silence.
    tone(start, divisor, length) {
      exports.speaker_tone(start, divisor, length);
    },
    newProgram() {
      exports.speaker_new_program();
    },
    idle() {
      return exports.speaker_idle() !== 0;
    },
    // Samples of the program's clock that were still queued when a tone came,
    // at the least (-1 when no tone came while others were queued).
    leastSlack() {
      return exports.speaker_least_slack();
    },
    // The next `count` samples; the view lasts until the next call.
    render(count) {
      const at = exports.speaker_render(count);
      return new Float32Array(exports.memory.buffer, at, count);
    },
  };
}

// At once, from the module's bytes or the compiled module: for the audio
// thread, where nothing waits on a promise between render calls. Without a
// sample rate there is no synth, only the module's facts.
export function speakerNow(wasm, sampleRate, volumePercent) {
  const module = wasm instanceof WebAssembly.Module ? wasm : new WebAssembly.Module(wasm);
  return wrap(new WebAssembly.Instance(module, hostFunctions()), sampleRate, volumePercent);
}

// Later, for a main thread, which may not compile large modules at once; the
// compiled module comes along, for the audio thread to take.
export async function speakerLater(wasm, sampleRate, volumePercent) {
  const module = wasm instanceof WebAssembly.Module ? wasm : await WebAssembly.compile(wasm);
  const speaker = wrap(await WebAssembly.instantiate(module, hostFunctions()), sampleRate, volumePercent);
  speaker.module = module;
  return speaker;
}
