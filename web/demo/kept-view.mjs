// The list of finished games kept in the browser: each with its date,
// players, result and length, a button to open it on the board and one to
// delete it.

// "23 moves": the moves of both sides counted as a score sheet numbers them.
function lengthText(plies) {
  const moves = Math.ceil(plies / 2);
  return `${moves} move${moves === 1 ? '' : 's'}`;
}

// Fills list with the entries ({ id, result, game }), the newest first;
// onOpen(entry) and onDelete(entry) get the person's choice. empty shows
// while there is none.
export function renderFinished(list, empty, entries, { onOpen, onDelete }) {
  empty.hidden = entries.length > 0;
  list.replaceChildren(...entries.map((entry) => {
    const { white, black, date, moves } = entry.game;
    const item = document.createElement('li');
    item.dataset.id = entry.id;
    const words = document.createElement('span');
    words.className = 'what';
    words.textContent = `${date} · ${white} – ${black} · ${entry.result} · ${lengthText(moves.length)}`;
    const button = (text, label, action) => {
      const made = document.createElement('button');
      made.type = 'button';
      made.textContent = text;
      made.setAttribute('aria-label', `${label} ${white} – ${black}, ${date}`);
      made.onclick = () => action(entry);
      return made;
    };
    item.append(words, button('Open', 'Open', onOpen), button('Delete', 'Delete', onDelete));
    return item;
  }));
}
