// The engine's strength as a person chooses it: full strength, a named
// level, or a rating. The choices come from the engine's own options in its
// uci reply (Skill Level, UCI_LimitStrength, UCI_Elo), with their ranges.

// Named levels as a share of the Skill Level range.
const NAMED_LEVELS = [['Beginner', 0], ['Novice', 0.2], ['Casual', 0.4], ['Club', 0.6], ['Strong club', 0.8]];
const DEFAULT_CHOICE = 'Club';

export class Strength {
  constructor(select, eloRow, eloInput, eloOutput) {
    Object.assign(this, { select, eloRow, eloInput, eloOutput });
    this.choices = new Map([['full', { name: 'Full strength', options: {} }]]);
  }

  // Fills the choices from the engine's options (a Map of parsed option lines),
  // keeping the person's choice where the engine still offers it.
  fill(options) {
    const skill = options.get('Skill Level');
    const elo = options.get('UCI_Elo');
    const limit = options.get('UCI_LimitStrength');
    const previous = this.select.disabled ? null : this.select.value;
    this.choices = new Map();
    const full = {};
    if (skill) full['Skill Level'] = skill.max;
    if (limit) full.UCI_LimitStrength = false;
    // A Skill Level plays at a rating evenly between the lowest and full strength.
    const ratingOf = (level) => (elo ? Math.round((elo.min + ((elo.max - elo.min) * (level - skill.min)) / (skill.max - skill.min)) / 10) * 10 : null);
    this.choices.set('full', { name: 'Full strength', rating: elo?.max, options: full });
    if (skill) {
      for (const [name, share] of NAMED_LEVELS) {
        const level = Math.round(skill.min + share * (skill.max - skill.min));
        this.choices.set(name, { name, rating: ratingOf(level), options: { ...full, 'Skill Level': level } });
      }
    }
    if (elo && limit) {
      Object.assign(this.eloInput, { min: elo.min, max: elo.max });
      // The slider starts in the middle of the range.
      if (previous === null) this.eloInput.value = String(Math.round((elo.min + elo.max) / 100) * 50);
      this.choices.set('rating', { name: 'Rating', options: null });
    }
    this.select.replaceChildren(...[...this.choices].map(([value, choice]) =>
      new Option(choice.rating ? `${choice.name} (about ${choice.rating})` : value === 'rating' ? 'Choose a rating…' : choice.name, value)));
    this.select.value = this.choices.has(previous) ? previous : this.choices.has(DEFAULT_CHOICE) ? DEFAULT_CHOICE : 'full';
    this.select.disabled = false;
    this.update();
  }

  // Shows the rating slider when a rating is chosen.
  update() {
    this.eloRow.hidden = this.select.value !== 'rating';
    this.eloOutput.value = this.eloInput.value;
  }

  // The setoption values of the choice.
  get options() {
    const choice = this.choices.get(this.select.value) ?? this.choices.get('full');
    if (this.select.value !== 'rating') return choice.options;
    return { UCI_LimitStrength: true, UCI_Elo: Number(this.eloInput.value) };
  }

  // How strong the choice is, from 0 (the weakest level or rating) to 1
  // (full strength), for what the engine accepts as a draw.
  get share() {
    if (this.select.value === 'rating') {
      const { min, max, value } = this.eloInput;
      return (Number(value) - Number(min)) / (Number(max) - Number(min) || 1);
    }
    return NAMED_LEVELS.find(([name]) => name === this.select.value)?.[1] ?? 1;
  }

  // The choice in words: "Club, about 1310", "rating 1200", "full strength".
  get description() {
    const choice = this.choices.get(this.select.value) ?? this.choices.get('full');
    if (this.select.value === 'rating') return `rating ${this.eloInput.value}`;
    if (this.select.value === 'full') return 'full strength';
    return choice.rating ? `${choice.name}, about ${choice.rating}` : choice.name;
  }
}
