// The engine's lines that the page reads: the options of its uci reply and
// the info lines of a search, as plain objects.

// "option name Skill Level type spin default 20 min 0 max 20" ->
// { name: 'Skill Level', type: 'spin', default: '20', min: 0, max: 20 }; null for other lines.
export function parseOption(line) {
  const match = /^option name (.+?) type (\S+)(.*)$/.exec(line.trim());
  if (!match) return null;
  const option = { name: match[1], type: match[2] };
  const words = match[3].trim().split(/\s+/);
  for (let i = 0; i + 1 < words.length; i += 2) {
    if (words[i] === 'default') option.default = words[i + 1];
    if (words[i] === 'min' || words[i] === 'max') option[words[i]] = Number(words[i + 1]);
  }
  return option;
}

// An info line with a line of play -> { depth, multipv, score: { unit: 'cp' | 'mate', value }, pv: [uci moves] },
// the score from the side to move; null for other lines (currmove, strings).
export function parseInfo(line) {
  const words = line.trim().split(/\s+/);
  if (words[0] !== 'info') return null;
  const pvAt = words.indexOf('pv');
  const scoreAt = words.indexOf('score');
  if (pvAt < 0 || scoreAt < 0 || pvAt + 1 >= words.length) return null;
  const number = (name, otherwise) => {
    const at = words.indexOf(name);
    return at >= 0 && at < pvAt ? Number(words[at + 1]) : otherwise;
  };
  return {
    depth: number('depth', 0),
    multipv: number('multipv', 1),
    score: { unit: words[scoreAt + 1], value: Number(words[scoreAt + 2]) },
    pv: words.slice(pvAt + 1),
  };
}

// A move in the engine's coordinates as chess.js takes it: "e7e8n" -> { from, to, promotion }.
export function uciMove(text) {
  return { from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] };
}
