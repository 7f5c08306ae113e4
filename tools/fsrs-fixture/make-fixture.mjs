// Writes the scheduler fixture: generated answer histories run through
// ts-fsrs configured as Cardeno schedules (FSRS-6 default weights, retention
// 0.9, no fuzz, no same-day steps, at most 36,500 days), one line per answer
// with the memory and due day after it. Run by hand: npm install; npm run fixture.
import { writeFileSync } from "node:fs";
import { createEmptyCard, fsrs, generatorParameters } from "ts-fsrs";

const out = process.argv[2] ?? "fsrs-fixture.tsv";
const scheduler = fsrs(
  generatorParameters({ request_retention: 0.9, maximum_interval: 36500, enable_fuzz: false, enable_short_term: false })
);

// A fixed generator, so the fixture is the same on every run.
let seed = 20;
function random() {
  seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
  return seed / 4294967296;
}

const dayMs = 24 * 60 * 60 * 1000;
const firstDay = 20000; // 2024-10-04
const lines = ["# history\tanswer\tgrade\tday\tstability\tdifficulty\tdue_day"];
for (let history = 1; history <= 300; ++history) {
  // Mostly the two grades Cardeno gives; the others check the formulas too.
  const againShare = [0.1, 0.3, 0.6][history % 3];
  const otherGrades = history % 5 === 0;
  const answers = 1 + Math.floor(random() * 15);
  let card = createEmptyCard(new Date(firstDay * dayMs));
  let day = firstDay + Math.floor(random() * 30);
  for (let answer = 1; answer <= answers; ++answer) {
    let grade = random() < againShare ? 1 : 3;
    if (otherGrades && random() < 0.4) grade = random() < 0.5 ? 2 : 4;
    // Noon UTC: the same calendar day in UTC, whatever the clock.
    const item = scheduler.next(card, new Date(day * dayMs + dayMs / 2), grade);
    card = item.card;
    const dueDay = Math.floor(card.due.getTime() / dayMs);
    lines.push([history, answer, grade, day, card.stability, card.difficulty, dueDay].join("\t"));
    // The next answer: on the same day now and then, early, on time or late.
    const r = random();
    const gap = r < 0.1 ? 0 : Math.max(0, Math.round((dueDay - day) * (0.3 + random() * 2)));
    day += gap;
  }
}
writeFileSync(out, lines.join("\n") + "\n");
console.log(`${lines.length - 1} answers written to ${out}`);
