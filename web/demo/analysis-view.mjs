// The analysis on the page: the evaluation bar beside the board and the
// engine's lines, each with its score, depth and moves in SAN.
import { barShare, scoreText } from './analysis-lines.mjs';

// The score in words for a screen reader: "+0.35, White is better", "White mates in 3".
function scoreWords(score) {
  if (score.unit === 'mate') return `${score.value > 0 ? 'White' : 'Black'} mates in ${Math.abs(score.value)}`;
  if (Math.abs(score.value) < 30) return `${scoreText(score)}, about equal`;
  return `${scoreText(score)}, ${score.value > 0 ? 'White' : 'Black'} is better`;
}

// The bar shows the best line's score, White's share on White's side of the
// board; without a score it is empty, rather than "equal".
export function renderBar(bar, best, orientation) {
  const share = best ? barShare(best.score) : 50;
  bar.style.setProperty('--white', `${share.toFixed(1)}%`);
  bar.classList.toggle('flipped', orientation === 'black');
  bar.classList.toggle('empty', !best);
  if (best) bar.setAttribute('aria-valuenow', share.toFixed(0));
  else bar.removeAttribute('aria-valuenow');
  bar.setAttribute('aria-valuetext', best ? scoreWords(best.score) : 'no evaluation');
  bar.title = best ? `Evaluation: ${scoreWords(best.score)}` : 'No evaluation';
}

export function renderLines(list, analysis) {
  list.replaceChildren(...(analysis?.lines ?? []).filter(Boolean).map((line) => {
    const item = document.createElement('li');
    item.dataset.uci = line.uci.join(' ');
    item.dataset.depth = String(line.depth);
    const parts = [['score', scoreText(line.score)], ['depth', `d${line.depth}`], ['san', line.san]];
    for (const [name, text] of parts) {
      const part = document.createElement('span');
      part.className = name;
      part.textContent = text;
      if (name === 'san') part.title = text;
      item.append(part);
    }
    item.setAttribute('aria-label', `${scoreWords(line.score)}, depth ${line.depth}: ${line.san}`);
    return item;
  }));
}
