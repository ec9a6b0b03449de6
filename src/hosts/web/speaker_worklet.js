// The speaker in the browser's audio thread (an AudioWorklet): the program's
// tones come in as messages as they start, and the synth renders them here,
// so the stream goes on however busy the page's main thread is.
//
// Messages in: ['tone', start, divisor, length] (samples of the program's
// clock), ['volume', percent], ['program'] (a new run of the program).
// Messages out, about every 0.1 s while it runs: { played, loud, tones,
// idleSeconds, leastSlack }.
import { speakerNow } from './speaker_wasm.js';

// Below this a sample counts as silence, for the page's record of sound heard.
const kLoud = 1e-3;
const kReportEvery = 4096;

class DriftboxSpeaker extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const { wasm, volume } = options.processorOptions;
    this.speaker = speakerNow(wasm, sampleRate, volume);
    this.tones = 0;
    this.played = 0;
    this.loud = 0;
    this.idleSamples = 0;
    this.sinceReport = 0;
    this.port.onmessage = (event) => this.receive(event.data);
  }

  receive(message) {
    if (message[0] === 'tone') {
      this.speaker.tone(message[1], message[2], message[3]);
      this.tones++;
    } else if (message[0] === 'volume') {
      this.speaker.setVolume(message[1]);
    } else if (message[0] === 'program') {
      this.speaker.newProgram();
    }
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    out.set(this.speaker.render(out.length));
    for (let i = 0; i < out.length; i++) {
      if (out[i] > kLoud || out[i] < -kLoud) this.loud++;
    }
    this.played += out.length;
    this.idleSamples = this.speaker.idle() ? this.idleSamples + out.length : 0;
    this.sinceReport += out.length;
    if (this.sinceReport >= kReportEvery) {
      this.sinceReport = 0;
      this.port.postMessage({
        played: this.played,
        loud: this.loud,
        tones: this.tones,
        idleSeconds: this.idleSamples / sampleRate,
        leastSlack: this.speaker.leastSlack(),
      });
    }
    return true;
  }
}

registerProcessor('driftbox-speaker', DriftboxSpeaker);
