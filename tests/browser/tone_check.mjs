// Records what the page's speaker puts into the audio graph and checks it
// against the stream its tones should make: a tap node after the speaker
// keeps every sample, a wrapper on the speaker's port keeps every tone the
// program posts, and the speaker's own module (the worklet's code, run here)
// renders each run of tones on its own for comparison.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { siteNames } from '../../tools/make-site.mjs';

// Starts recording in the page: the tap and the record of posted tones.
export async function startRecording(page) {
  await page.evaluate(async () => {
    const audio = window.driftboxAudio;
    const source = `
      class DriftboxTap extends AudioWorkletProcessor {
        constructor() {
          super();
          this.blocks = [];
          this.port.onmessage = () => {
            const all = new Float32Array(this.blocks.length * 128);
            this.blocks.forEach((block, i) => all.set(block, i * 128));
            this.blocks = [];
            this.port.postMessage(all, [all.buffer]);
          };
        }
        process(inputs) {
          const input = inputs[0][0];
          this.blocks.push(input ? input.slice() : new Float32Array(128));
          return true;
        }
      }
      registerProcessor('driftbox-tap', DriftboxTap);`;
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    await audio.context.audioWorklet.addModule(url);
    const tap = new AudioWorkletNode(audio.context, 'driftbox-tap', { numberOfInputs: 1, numberOfOutputs: 1 });
    audio.speaker.connect(tap);
    tap.connect(audio.context.destination);
    const port = audio.speaker.port;
    const post = port.postMessage.bind(port);
    const tones = [];
    port.postMessage = (message, transfer) => {
      if (message[0] === 'tone') tones.push(message.slice(1));
      return post(message, transfer);
    };
    window.driftboxRecording = { tap, tones };
  });
}

// The samples recorded since the last take (the audio thread sends them when
// asked) and the tones posted since, as [start, divisor, length].
export async function takeRecording(page) {
  const result = await page.evaluate(() => new Promise((resolve) => {
    const { tap, tones } = window.driftboxRecording;
    const taken = tones.splice(0);
    tap.port.onmessage = (event) => resolve({ samples: Array.from(event.data), tones: taken });
    tap.port.postMessage('flush');
  }));
  return { samples: Float32Array.from(result.samples), tones: result.tones };
}

// Tones laid end to end, each starting where the one before ended.
export function runsOf(tones) {
  const runs = [];
  for (const tone of tones) {
    const last = runs.at(-1)?.at(-1);
    if (last && tone[0] === last[0] + last[2]) runs.at(-1).push(tone);
    else runs.push([tone]);
  }
  return runs;
}

export async function loadSpeaker(siteDir) {
  const names = siteNames(siteDir);
  const source = readFileSync(join(siteDir, names.get('speaker_wasm.js')), 'utf8');
  const module = await import('data:text/javascript,' + encodeURIComponent(source));
  const bytes = readFileSync(join(siteDir, names.get('driftbox_speaker.wasm')));
  return (sampleRate, volumePercent) => module.speakerNow(bytes, sampleRate, volumePercent);
}

function firstSound(samples, from) {
  for (let i = Math.max(0, from); i < samples.length; i++) if (samples[i] !== 0) return i;
  return -1;
}

// Compares each run the program played from rest with the same run rendered
// alone at the same volume, sample for sample over its whole length and a
// little of its tail. Runs are found in the recording in order, each at its
// first sound.
export function compareRuns(recorded, runs, makeSpeaker, sampleRate, volumePercent) {
  const kTail = 512;
  const results = [];
  let cursor = 0;
  for (const run of runs) {
    const length = run.reduce((sum, tone) => sum + tone[2], 0);
    const speaker = makeSpeaker(sampleRate, volumePercent);
    for (const tone of run) speaker.tone(tone[0], tone[1], tone[2]);
    const expected = [];
    const total = Math.ceil((sampleRate * 0.2 + length + kTail) / 128) * 128;
    for (let at = 0; at < total; at += 128) expected.push(...speaker.render(128));
    const begins = firstSound(expected, 0);
    const heard = firstSound(recorded, cursor);
    const result = { tones: run.length, samples: length, found: heard >= 0, mismatches: 0, firstMismatch: -1 };
    if (heard >= 0) {
      // From the run's first sound over its length, into its tail.
      const span = length + kTail;
      for (let i = 0; i < span; i++) {
        const a = recorded[heard + i];
        const b = expected[begins + i];
        if (a !== b) {
          if (result.mismatches === 0) result.firstMismatch = i;
          result.mismatches++;
        }
      }
      cursor = heard + length + Math.round(sampleRate * 0.15);
    }
    results.push(result);
  }
  return results;
}
