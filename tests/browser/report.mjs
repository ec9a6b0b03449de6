// How the browser tests say what held: a line for each check, a line for each
// figure measured, and at the end a count and the exit code.
let passed = 0;
let failed = 0;

export function check(condition, what, detail = '') {
  if (condition) {
    passed++;
    console.log(`ok - ${what}`);
  } else {
    failed++;
    console.log(`not ok - ${what}${detail ? ': ' + detail : ''}`);
  }
  return condition;
}

export function figure(what, value) {
  console.log(`# ${what}: ${value}`);
}

// Runs the test; a run that throws counts as one failed check.
export async function runChecks(main) {
  try {
    await main();
  } catch (error) {
    failed++;
    console.log(`not ok - the run: ${error.message}`);
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}
