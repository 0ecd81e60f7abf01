// What the level tools print: markdown tables, and the report written to a
// file as well when one is given.
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';

export function markdownTable(header, rows) {
  return [header, header.map(() => '---'), ...rows].map((cells) => `| ${cells.join(' | ')} |`).join('\n');
}

// The report's first lines: what ran, with which command, when.
export function reportHeading(title, tool) {
  const command = ['node', `tools/match/${tool}.mjs`, ...process.argv.slice(2)]
    .map((word) => (/^$|[\s"']/.test(word) ? `'${word}'` : word)).join(' ');
  return `# ${title}\n\n\`${command}\`, ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC`;
}

export function report(text, file) {
  console.log(text);
  if (!file) return;
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, `${text}\n`);
}
