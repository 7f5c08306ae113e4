#!/usr/bin/env python3
"""Writes the import text of the 24 built-in question sets.

Reads the FreeDict English-Japanese dictionary (Debian package
dict-freedict-eng-jpn) and the SCOWL word lists (Debian package scowl) and
writes one six-line-per-question text file per set, in code page 932 with
CR LF line ends, ready for cardeno-import. The same inputs always give the
same bytes. tools/README.md explains the choices made here.

Usage: make_sets.py OUTPUT_DIR [--dict-dir DIR] [--scowl-dir DIR]
       make_sets.py --review WORD...   (shows how words are judged)
"""

import argparse
import gzip
import hashlib
import os
import re
import sys
import unicodedata

DICT_DIR = "/usr/share/dictd"
DICT_NAME = "freedict-eng-jpn"
SCOWL_DIR = "/usr/share/dict/scowl"

# The three levels: SCOWL size bands (smaller is commoner) and set counts.
LEVELS = [
    (1, (10,), 5),
    (2, (20,), 13),
    (3, (35,), 6),
]
PER_SET = 50

QUESTION_BYTES = 50
ANSWER_BYTES = 50
NOTE_BYTES = 100
SOURCE_BYTES = 50
# The dictionary's name, short enough to show whole in the drill window.
SOURCE = "FreeDict 英和辞典"

MAX_MEANINGS = 4
# Meanings scoring below this share of the first one's are left to the note.
MINOR_SHARE = 0.4
MEANING_SEPARATOR = "、"

# Parts of speech a learner drills, with the marks Japanese dictionaries use.
POS_MARKS = {
    "n": "【名】",
    "v": "【動】",
    "adj": "【形】",
    "adv": "【副】",
    "preposition": "【前】",
    "pronoun": "【代】",
    "conjunction": "【接】",
    "interjection": "【間】",
    "numeral": "【数】",
    "determiner": "【限】",
}

# Senses about sex, bodily waste or insults are dropped; a word most of whose
# senses are such is left out altogether.
SENSITIVE = re.compile(
    r"\b(vulgar|obscene|derogatory|pejorative|slur|offensive language|"
    r"sexual|sexually|sex act|sex with|having sex|anal sex|penis\w*|vagina\w*|"
    r"clitoris|foreskin|testic\w*|scrot\w*|genital\w*|excrement|feces|"
    r"urinate|urine|"
    r"prostitut\w*|orgasm|prurient|foreplay)\b",
    re.I)

# Words whose rude or slang use is the one a learner meets first, though
# the dictionary gives them politer senses.
LEFT_OUT = {
    "ass", "bastard", "bitch", "butt", "cock", "crap", "damn", "poop",
    "prick", "pussy", "screw", "screwed", "sexy", "slut", "tit", "whore",
    "damned",
    # Inflected forms whose entry misleads a beginner: an unrelated noun
    # (felt: the cloth) or the meaning of another word (men: 人々).
    "felt", "men",
    # Participles whose only entry is a rare adjective (becoming: suiting).
    "becoming", "lacking",
}

# Senses that are no meaning of their own (plural of ...) ...
FORM_OF = re.compile(
    r"\b(plural of|past tense|past participle|present participle|"
    r"third-person|form of|spelling of|abbreviation|initialism|acronym)\b",
    re.I)
# ... or that a label marks as not current, standard English.
OLD_OR_SLANG = re.compile(
    r"(^|\(|, )(obsolete|archaic|dated|rare|dialect\w*|slang|colloquial|"
    r"video games|internet slang)\b",
    re.I)

# A leading "field: " or "(field)" label that says a sense belongs to a
# trade or a science; such senses count for less. Grammar labels do not.
FIELD_LABEL = re.compile(r"^(?:\(([^)]*)\)|([A-Za-z][A-Za-z ,-]*):)")
GRAMMAR_LABELS = {
    "transitive", "intransitive", "uncountable", "countable", "figuratively",
    "figurative", "informal", "in plural", "usually in plural", "idiomatic",
    "of a person", "of an object", "of people", "of food", "often",
    "usually", "us", "uk", "british", "american",
}

NEGATION = re.compile(r"[不無非未没否]|ない|ぬ|ず")
PLAIN_VERB = re.compile(r"[うすつぬぶむるぐ]$")
KATAKANA = re.compile(r"^[\u30a0-\u30ffー・]+$")
HIRAGANA = re.compile(r"^[\u3040-\u309f]+$")
# A meaning is kept only when it is plain Japanese text: kana, kanji and
# the few marks that belong to words. Anything else in the dictionary
# (romaji, brackets, question marks) is a fragment or a comment.
JAPANESE = re.compile(r"^[\u3040-\u309f\u30a0-\u30ff\u4e00-\u9fff々〆ヶ〇]+$")


# The dictionary's meanings are ranked by how well they are attested, which
# now and then puts a rarer meaning first. For these words a learner expects
# the meaning given here (one of the dictionary's own) first.
PREFERRED = {
    "absence": "不在", "adjective": "形容詞", "big": "大きい", "business": "事業",
    "change": "変化", "class": "学級", "date": "日付", "face": "顔",
    "failure": "失敗", "fair": "公平", "get": "手に入れる", "ham": "ハム",
    "hanging": "掛物", "independent": "独立", "late": "遅い",
    "mistake": "間違い", "negative": "否定的", "operator": "操作者", "power": "力",
    "punctuation": "句読点", "quiet": "静か", "reception": "受付", "ring": "輪",
    "same": "同じ", "show": "見せる", "sign": "印", "status": "地位",
    "technically": "厳密", "total": "合計", "traffic": "交通", "type": "種類",
    "understanding": "理解",
}

# Meanings never shown: misprints in the dictionary (仲核 for 中核) and
# crude words for a rare sense.
SKIPPED_MEANINGS = {"仲核", "目糞", "目垢", "目脂"}


# --- the dictionary -------------------------------------------------------

_B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def _b64number(text):
    n = 0
    for c in text:
        n = n * 64 + _B64.index(c)
    return n


class Sense:
    def __init__(self, meanings):
        self.meanings = meanings
        self.definitions = []


class Entry:
    def __init__(self, headword, pos, senses):
        self.headword = headword
        self.pos = pos
        self.senses = senses


def parse_entry(text):
    """One dictd article: a head line, then numbered senses, each a line of
    comma-separated Japanese meanings followed by English definitions.
    A bare " 3." line starts another definition of the same meanings."""
    lines = text.rstrip("\n").split("\n")
    head = lines[0]
    headword = head.split(" /")[0].strip()
    m = re.search(r"<([^>]*)>\s*$", head)
    pos = m.group(1) if m else None
    senses = []
    for i, line in enumerate(lines[1:]):
        numbered = re.match(r"^(\d+)\. ?(.*)$", line)
        if numbered or i == 0:
            text = numbered.group(2) if numbered else line
            text = re.sub(r" \d+\.$", "", text)
            meanings = [t.strip() for t in text.split(", ") if t.strip()]
            senses.append(Sense(meanings))
        elif re.fullmatch(r" \d+\.", line):
            continue
        elif line.strip():
            senses[-1].definitions.append(line.strip())
    return Entry(headword, pos, senses)


def read_dictionary(directory):
    with open(os.path.join(directory, DICT_NAME + ".index"), encoding="utf-8") as f:
        index = [line.rstrip("\n").split("\t") for line in f]
    with gzip.open(os.path.join(directory, DICT_NAME + ".dict.dz")) as f:
        data = f.read()
    entries = {}
    for key, offset, length in index:
        if key.startswith("00database"):
            continue
        start = _b64number(offset)
        text = data[start:start + _b64number(length)].decode("utf-8")
        entries.setdefault(key, []).append(parse_entry(text))
    return entries


def dictionary_edition(directory):
    with gzip.open(os.path.join(directory, DICT_NAME + ".dict.dz")) as f:
        head = f.read(4096).decode("utf-8", "replace")
    m = re.search(r"Edition: (\S+)", head)
    return m.group(1) if m else "unknown"


# --- the word lists ---------------------------------------------------------

def read_list(path):
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip()]


def read_scowl(directory):
    """Words of each size band, and every word SCOWL files as an
    abbreviation, contraction or name in any spelling."""
    bands = {}
    excluded = set()
    for name in sorted(os.listdir(directory)):
        category, _, size = name.rpartition(".")
        if not size.isdigit():
            continue
        if category == "english-words":
            bands[int(size)] = read_list(os.path.join(directory, name))
        elif re.search(r"-(abbreviations|contractions|proper-names|upper)$", category):
            excluded.update(w.lower() for w in read_list(os.path.join(directory, name))
                            if w.islower() or not w.isalpha())
    return bands, excluded


# --- one question ------------------------------------------------------------

def ascii_text(text):
    """English definitions as plain ASCII: accents dropped, H₂O as H2O."""
    text = unicodedata.normalize("NFKD", text)
    text = "".join(c for c in text if not unicodedata.combining(c))
    text = text.replace("\u2019", "'").replace("\u2018", "'")
    text = text.replace("\u201c", '"').replace("\u201d", '"')
    text = text.replace("\u2013", "-").replace("\u2014", "-")
    return "".join(c for c in text if " " <= c <= "~")


def cp932_length(text):
    return len(text.encode("cp932"))


def fits_cp932(text):
    try:
        text.encode("cp932")
        return True
    except UnicodeEncodeError:
        return False


def usable_meaning(meaning):
    if meaning in SKIPPED_MEANINGS:
        return False
    if not JAPANESE.match(meaning) or not fits_cp932(meaning):
        return False
    # Single kana are fragments of affixes, not meanings.
    if len(meaning) == 1 and not re.match(r"[\u4e00-\u9fff]", meaning):
        return False
    return cp932_length(meaning) <= 20


class Question:
    def __init__(self, word, answer, note):
        self.word = word
        self.answer = answer
        self.note = note


class Rejected(Exception):
    pass


class Meaning:
    """A sense as the generator uses it: its part of speech, definitions,
    weight and the Japanese meanings that are fit to show."""

    def __init__(self, pos, sense, meanings, order):
        self.pos = pos
        self.definitions = sense.definitions
        self.meanings = meanings
        self.order = order
        self.weight = sense_weight(sense)


def is_field_sense(sense):
    for definition in sense.definitions:
        m = FIELD_LABEL.match(definition)
        if m and (m.group(1) or m.group(2)).strip().lower() not in GRAMMAR_LABELS:
            return True
    return False


def sense_weight(sense):
    # Wiktionary splits the senses people use most into more definitions;
    # the order of the senses here is alphabetical and says nothing.
    # A sense that many translators gave words for is a central one.
    weight = 1.0 + 0.5 * max(0, len(sense.definitions) - 1)
    if is_field_sense(sense):
        weight *= 0.4
    return weight + 0.1 * min(len(sense.meanings), 5)


def kept_senses(word, entries):
    """The word's ordinary senses that have a meaning fit to show. Raises
    Rejected for words that are left out."""
    result = []
    sensitive = 0
    total = 0
    for entry in entries:
        if entry.headword != word:
            continue  # capitalised: a name
        if entry.pos not in POS_MARKS:
            continue
        for sense in entry.senses:
            text = " ".join(sense.definitions)
            total += 1
            if SENSITIVE.search(text):
                sensitive += 1
                continue
            if any(FORM_OF.search(d) or OLD_OR_SLANG.search(d) for d in sense.definitions):
                continue
            meanings = [m for m in sense.meanings if usable_meaning(m)]
            if meanings:
                result.append(Meaning(entry.pos, sense, meanings, len(result)))
    if sensitive * 2 >= total > 0:
        raise Rejected("mostly rude or sexual senses")
    # As an interjection a word is mostly an oath (hell: 畜生); the
    # interjection counts only for words that are nothing else.
    if any(m.pos != "interjection" for m in result):
        result = [m for m in result if m.pos != "interjection"]
    return result


def kana_readings(senses):
    """Hiragana meanings that only ever follow a meaning written in kanji
    are its reading (水, みず), not a meaning of their own."""
    follows_kanji = set()
    stands_alone = set()
    for s in senses:
        for i, meaning in enumerate(s.meanings):
            if not HIRAGANA.match(meaning):
                continue
            if i > 0 and not HIRAGANA.match(s.meanings[i - 1]):
                follows_kanji.add(meaning)
            else:
                stands_alone.add(meaning)
    return follows_kanji - stands_alone


def rank_meanings(word, senses):
    readings = kana_readings(senses)
    pos_weight = {}
    for s in senses:
        pos_weight[s.pos] = pos_weight.get(s.pos, 0.0) + s.weight
    scores = {}
    first = {}
    for s in senses:
        for i, meaning in enumerate(s.meanings):
            if meaning in readings:
                continue
            # The dictionary lists the usual translation of a sense first.
            scores[meaning] = scores.get(meaning, 0.0) + s.weight * (1.0, 0.85)[min(i, 1)]
            first.setdefault(meaning, s)
    ranked = sorted(scores, key=lambda m: (-round(scores[m], 6),
                                           bool(KATAKANA.match(m)),
                                           -pos_weight[first[m].pos],
                                           first[m].order))
    preferred = PREFERRED.get(word)
    if preferred:
        if preferred not in ranked:
            raise SystemExit(f"{word}: preferred meaning {preferred} is not in the dictionary")
        ranked.remove(preferred)
        ranked.insert(0, preferred)
    return ranked, scores


def shorten(text, limit):
    """Cuts English text to limit bytes at a word, marking the cut."""
    if len(text) <= limit:
        return text
    cut = text[:limit - 3]
    if " " in cut:
        cut = cut[:cut.rindex(" ")]
    return cut.rstrip(" ,;:") + "..."


def build_question(word, dictionary):
    entries = dictionary.get(word, [])
    if word in LEFT_OUT or SENSITIVE.search(word):
        raise Rejected("left out")
    senses = kept_senses(word, entries)
    if not senses:
        raise Rejected("no usable Japanese meaning")
    ranked, scores = rank_meanings(word, senses)

    # The first meaning, then those of the same part of speech nearly as
    # well attested, as many as fit.
    top = ranked[0]
    holders = sorted((s for s in senses if top in s.meanings),
                     key=lambda s: (-s.weight * (1.0, 0.85)[min(s.meanings.index(top), 1)], s.order))
    pos = holders[0].pos
    # The other words the dictionary gives for that same sense come next,
    # being synonyms of the first; then the best of the other senses.
    same_sense = [m for m in holders[0].meanings if m in scores and m != top]
    same_pos = {m for s in senses if s.pos == pos for m in s.meanings}
    others = [m for m in ranked[1:] if m in same_pos and m not in same_sense
              and scores[m] >= MINOR_SHARE * scores[top]]
    chosen = [top]
    for meaning in same_sense + others:
        if len(chosen) == MAX_MEANINGS:
            break
        if cp932_length(MEANING_SEPARATOR.join(chosen + [meaning])) <= ANSWER_BYTES:
            chosen.append(meaning)
    if all(KATAKANA.match(m) for m in chosen):
        raise Rejected("only katakana: " + MEANING_SEPARATOR.join(chosen))
    answer = MEANING_SEPARATOR.join(chosen)

    # The note explains the first meaning: the part of speech and the
    # definition of the strongest sense that gives it first.
    definition = next((ascii_text(s.definitions[0]) for s in holders if s.definitions), "")
    if not definition:
        # No definition for that sense: the nearest honest help is the
        # definition of another sense that gives one of the answer's words.
        definition = next((ascii_text(s.definitions[0]) for s in senses
                           if s.pos == pos and s.definitions
                           and any(m in s.meanings for m in chosen)), "")
    mark = POS_MARKS[pos]
    # The dictionary sometimes drops the negation or the adverb ending of a
    # translation (unfamiliar: 知る, willingly: 進む); such answers are wrong.
    prefix = re.match(r"(un|in|im|il|ir|non|dis)", word)
    if (prefix and len(word) - prefix.end() >= 3 and word[prefix.end():] in dictionary
            and re.match(r"(not|lacking|without|unable|incapable|impossible|never)\b", definition)
            and not NEGATION.search(answer)):
        raise Rejected("negation lost: " + answer)
    if pos == "adv" and all(PLAIN_VERB.search(m) for m in chosen):
        raise Rejected("verb for an adverb: " + answer)
    if definition:
        note = mark + shorten(definition, NOTE_BYTES - cp932_length(mark))
    else:
        note = no_definition_note(mark, [m for m in ranked if m not in chosen])
    return Question(word, answer, note)


def no_definition_note(mark, other_meanings):
    """The note of a word the dictionary defines nowhere in English: its
    part of speech and the other translations it gives, said as such."""
    if not other_meanings:
        return mark + "(辞書に英語の説明なし)"
    note = mark + "ほかの訳: " + other_meanings[0]
    for meaning in other_meanings[1:]:
        longer = note + MEANING_SEPARATOR + meaning
        if cp932_length(longer) > NOTE_BYTES:
            break
        note = longer
    return note


# --- the sets ---------------------------------------------------------------

def stable_rank(word):
    """A fixed pseudo-random order, so a level samples its band evenly
    instead of from the start of the alphabet."""
    return hashlib.sha256(word.encode("ascii")).hexdigest()


def candidates(band_words, excluded, dictionary, taken):
    result = []
    for word in sorted(set(band_words)):
        if not re.fullmatch(r"[a-z]{3,}", word) or word in excluded or word in taken:
            continue
        if word not in dictionary:
            continue
        try:
            question = build_question(word, dictionary)
        except Rejected:
            continue
        result.append(question)
    return result


def make_levels(dictionary, bands, excluded):
    taken = set()
    levels = []
    for level, sizes, set_count in LEVELS:
        words = [w for size in sizes for w in bands[size]]
        pool = candidates(words, excluded, dictionary, taken)
        pool.sort(key=lambda q: stable_rank(q.word))
        needed = set_count * PER_SET
        if len(pool) < needed:
            sys.exit(f"level {level}: only {len(pool)} questions, {needed} needed")
        chosen = pool[:needed]
        taken.update(q.word for q in chosen)
        sets = []
        for part in range(set_count):
            part_questions = chosen[part * PER_SET:(part + 1) * PER_SET]
            part_questions.sort(key=lambda q: q.word)
            sets.append((f"Level {level} Part {part + 1:02d}", part_questions))
        levels.append(sets)
    return [s for sets in levels for s in sets]


def set_text(name, questions):
    lines = []
    for number, q in enumerate(questions, start=1):
        last = number == len(questions)
        lines += [f"{name} {number}", q.word, q.answer, q.note, SOURCE, "end" if last else "-"]
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


def check(questions):
    for q in questions:
        for text, width in ((q.word, QUESTION_BYTES), (q.answer, ANSWER_BYTES),
                            (q.note, NOTE_BYTES), (SOURCE, SOURCE_BYTES)):
            if not text or cp932_length(text) > width:
                sys.exit(f"{q.word}: field does not fit: {text!r}")
            if text.encode("cp932").decode("cp932") != text:
                sys.exit(f"{q.word}: not plain code page 932: {text!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("output", nargs="?")
    parser.add_argument("--dict-dir", default=DICT_DIR)
    parser.add_argument("--scowl-dir", default=SCOWL_DIR)
    parser.add_argument("--review", nargs="+", metavar="WORD")
    args = parser.parse_args()

    for directory, package in ((args.dict_dir, "dict-freedict-eng-jpn"),
                               (args.scowl_dir, "scowl")):
        if not os.path.isdir(directory):
            sys.exit(f"{directory} is missing: install the Debian package {package}")
    dictionary = read_dictionary(args.dict_dir)
    if args.review:
        for word in args.review:
            try:
                q = build_question(word, dictionary)
                print(f"{word}\t{q.answer}\t{q.note}")
            except Rejected as why:
                print(f"{word}\tleft out: {why}")
        return
    if not args.output:
        parser.error("the output directory is missing")

    bands, excluded = read_scowl(args.scowl_dir)
    sets = make_levels(dictionary, bands, excluded)
    os.makedirs(args.output, exist_ok=True)
    for name, questions in sets:
        check(questions)
        with open(os.path.join(args.output, name + ".txt"), "wb") as f:
            f.write(set_text(name, questions))
    print(f"{len(sets)} sets from {DICT_NAME} {dictionary_edition(args.dict_dir)}"
          f" written to {args.output}")


if __name__ == "__main__":
    main()
