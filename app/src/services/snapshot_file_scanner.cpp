#include "app/src/services/snapshot_file_scanner.h"

#include "app/src/services/json_string.h"

#include <QThread>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// A forward walk over the file's bytes. Every reading step returns false
// where the file leaves the layout this reader knows; the caller then gives
// up on the whole file.
class Scanner {
 public:
  explicit Scanner(QByteArrayView text)
      : _at(reinterpret_cast<const unsigned char*>(text.data())), _end(_at + text.size()) {}

  bool atEnd() const { return _at == _end; }
  const char* at() const { return reinterpret_cast<const char*>(_at); }

  void skipSpace() {
    while (_at < _end && (*_at == ' ' || *_at == '\t' || *_at == '\n' || *_at == '\r')) ++_at;
  }

  bool take(char c) {
    if (_at == _end || *_at != static_cast<unsigned char>(c)) return false;
    ++_at;
    return true;
  }

  bool take(std::string_view text) {
    if (static_cast<std::size_t>(_end - _at) < text.size() ||
        std::memcmp(_at, text.data(), text.size()) != 0) {
      return false;
    }
    _at += text.size();
    return true;
  }

  // A string's decoded UTF-8, in a buffer that the next string reuses.
  bool string(std::string_view* decoded) {
    const unsigned char* close = closingQuote();
    if (close == nullptr) return false;
    _buffer.resize(static_cast<std::size_t>(close - _at - 1));
    std::size_t length = 0;
    if (!decode(close, _buffer.data(), &length)) return false;
    *decoded = std::string_view(_buffer.data(), length);
    return true;
  }

  bool string(QString* value) {
    std::string_view decoded;
    if (!string(&decoded)) return false;
    *value = QString::fromUtf8(decoded.data(), static_cast<qsizetype>(decoded.size()));
    return true;
  }

  // Decoded straight into the array, which is sized for the string as
  // written (its escapes make it a little longer than its text).
  bool string(QByteArray* value) {
    const unsigned char* close = closingQuote();
    if (close == nullptr) return false;
    QByteArray text(close - _at - 1, Qt::Uninitialized);
    std::size_t length = 0;
    if (!decode(close, text.data(), &length)) return false;
    text.resize(static_cast<qsizetype>(length));
    *value = std::move(text);
    return true;
  }

  // A number as a double, the way the general reader takes it: an integer
  // converted from its 64-bit value (so "-0" is 0.0), any other form
  // rounded to the nearest double.
  bool number(double* value) {
    std::string_view token;
    bool integer = false;
    if (!numberToken(&token, &integer)) return false;
    const char* first = token.data();
    const char* last = first + token.size();
    if (integer) {
      std::int64_t signedValue = 0;
      if (std::from_chars(first, last, signedValue).ec == std::errc()) {
        *value = static_cast<double>(signedValue);
        return true;
      }
      std::uint64_t unsignedValue = 0;
      if (std::from_chars(first, last, unsignedValue).ec == std::errc()) {
        *value = static_cast<double>(unsignedValue);
        return true;
      }
    }
    // An integer beyond 64 bits is read as a double too; overflow and
    // underflow are left to the general reader.
    const auto result = std::from_chars(first, last, *value);
    return result.ec == std::errc() && result.ptr == last && std::isfinite(*value);
  }

  bool integer(std::int64_t* value) {
    std::string_view token;
    bool integer = false;
    if (!numberToken(&token, &integer) || !integer) return false;
    const char* last = token.data() + token.size();
    const auto result = std::from_chars(token.data(), last, *value);
    return result.ec == std::errc() && result.ptr == last;
  }

 private:
  // The quote that ends the string whose opening quote is next: the first
  // one after an even number of backslashes. Null when there is no string.
  const unsigned char* closingQuote() const {
    if (_at == _end || *_at != '"') return nullptr;
    const unsigned char* quote = _at + 1;
    for (;;) {
      quote = static_cast<const unsigned char*>(
          std::memchr(quote, '"', static_cast<std::size_t>(_end - quote)));
      if (quote == nullptr) return nullptr;
      const unsigned char* backslashes = quote;
      while (backslashes[-1] == '\\') --backslashes;  // stops at the opening quote
      if ((quote - backslashes) % 2 == 0) return quote;
      ++quote;
    }
  }

  // Decodes the string up to `close` into `out` (room for as many bytes as
  // the string has as written) and moves past it.
  bool decode(const unsigned char* close, char* out, std::size_t* length) {
    const unsigned char* at = _at + 1;
    char* const start = out;
    while (at < close) {
      const unsigned char* run = at;
      while (at < close && plainJsonStringBytes[*at]) ++at;
      std::memcpy(out, run, static_cast<std::size_t>(at - run));
      out += at - run;
      if (at == close) break;
      if (*at >= 0x80) {
        const std::size_t sequence = utf8SequenceLength(at, close);
        if (sequence == 0) return false;
        std::memcpy(out, at, sequence);
        out += sequence;
        at += sequence;
      } else if (*at != '\\' || !escape(&at, close, &out)) {
        return false;  // a control character, or an escape left to the general reader
      }
    }
    *length = static_cast<std::size_t>(out - start);
    _at = close + 1;
    return true;
  }

  // One escape, from its backslash; a surrogate escape is left to the
  // general reader.
  static bool escape(const unsigned char** at, const unsigned char* close, char** out) {
    const unsigned char* from = *at;
    if (close - from < 2) return false;
    char*& to = *out;
    *at += 2;
    switch (from[1]) {
      case '"':
      case '\\':
      case '/':
        *to++ = static_cast<char>(from[1]);
        return true;
      case 'b':
        *to++ = '\b';
        return true;
      case 'f':
        *to++ = '\f';
        return true;
      case 'n':
        *to++ = '\n';
        return true;
      case 'r':
        *to++ = '\r';
        return true;
      case 't':
        *to++ = '\t';
        return true;
      case 'u':
        return close - from >= 6 && unicodeEscape(from + 2, at, out);
      default:
        return false;
    }
  }

  static bool unicodeEscape(const unsigned char* digits, const unsigned char** at, char** out) {
    unsigned int code = 0;
    for (int i = 0; i < 4; ++i) {
      const unsigned char digit = digits[i];
      code <<= 4;
      if (digit >= '0' && digit <= '9') {
        code |= digit - '0';
      } else if (digit >= 'a' && digit <= 'f') {
        code |= digit - 'a' + 10;
      } else if (digit >= 'A' && digit <= 'F') {
        code |= digit - 'A' + 10;
      } else {
        return false;
      }
    }
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    *at = digits + 4;
    char*& to = *out;
    if (code < 0x80) {
      *to++ = static_cast<char>(code);
    } else if (code < 0x800) {
      *to++ = static_cast<char>(0xC0 | (code >> 6));
      *to++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
      *to++ = static_cast<char>(0xE0 | (code >> 12));
      *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *to++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  // The text of a JSON number: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
  bool numberToken(std::string_view* token, bool* integer) {
    const unsigned char* start = _at;
    take('-');
    if (take('0')) {
    } else if (_at < _end && *_at >= '1' && *_at <= '9') {
      digits();
    } else {
      return false;
    }
    *integer = true;
    if (take('.')) {
      if (!digits()) return false;
      *integer = false;
    }
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!digits()) return false;
      *integer = false;
    }
    *token = std::string_view(reinterpret_cast<const char*>(start),
                              static_cast<std::size_t>(_at - start));
    return true;
  }

  bool digits() {
    const unsigned char* start = _at;
    while (_at < _end && *_at >= '0' && *_at <= '9') ++_at;
    return _at > start;
  }

  const unsigned char* _at;
  const unsigned char* _end;
  std::string _buffer;
};

// The map of global values; of a name given twice, the first place and the
// last value count, as in the general reader.
bool readGlobalParams(Scanner& scan, GlobalValues* params) {
  if (scan.take('}')) return true;
  do {
    QString name;
    double value = 0;
    if (!scan.string(&name) || !scan.take(':') || !scan.number(&value)) return false;
    bool replaced = false;
    for (auto& entry : *params) {
      if (entry.first == name) {
        entry.second = value;
        replaced = true;
        break;
      }
    }
    if (!replaced) params->append({name, value});
  } while (scan.take(','));
  return scan.take('}');
}

bool readTags(Scanner& scan, QStringList* tags) {
  if (scan.take(']')) return true;
  do {
    QString tag;
    if (!scan.string(&tag)) return false;
    tags->append(tag);
  } while (scan.take(','));
  return scan.take(']');
}

bool readSnapshot(Scanner& scan, SoundPreset* preset) {
  if (!scan.take(R"({"id":)") || !scan.string(&preset->id)) return false;
  if (!scan.take(R"(,"name":)") || !scan.string(&preset->name)) return false;
  if (!scan.take(R"(,"graphJson":)") || !scan.string(&preset->graphJson)) return false;
  if (!scan.take(R"(,"seed":)") || !scan.integer(&preset->seed)) return false;
  if (!scan.take(R"(,"globalParams":{)") || !readGlobalParams(scan, &preset->globalParams)) {
    return false;
  }
  if (!scan.take(R"(,"wavPath":)")) return false;
  if (!scan.take("null")) {
    QString path;
    if (!scan.string(&path)) return false;
    preset->wavPath = path;
  }
  if (!scan.take(R"(,"durationSeconds":)")) return false;
  if (!scan.take("null")) {
    double duration = 0;
    if (!scan.number(&duration)) return false;
    preset->durationSeconds = duration;
  }
  QString createdAt;
  if (!scan.take(R"(,"createdAt":)") || !scan.string(&createdAt)) return false;
  const std::optional<IsoDateTime> date = IsoDateTime::parse(createdAt);
  if (!date) return false;
  preset->createdAt = *date;
  if (!scan.take(R"(,"tags":[)") || !readTags(scan, &preset->tags)) return false;
  return scan.take('}');
}

// Reads snapshots separated by commas from the whole of `text`.
std::optional<QList<SoundPreset>> readSnapshots(QByteArrayView text) {
  Scanner scan(text);
  QList<SoundPreset> snapshots;
  do {
    SoundPreset preset;
    if (!readSnapshot(scan, &preset)) return std::nullopt;
    snapshots.append(std::move(preset));
  } while (scan.take(','));
  if (!scan.atEnd()) return std::nullopt;
  return snapshots;
}

// Where the snapshots between the brackets may be cut into runs that are
// read at the same time: before the comma of a `,{"id":"`. Outside a string
// a quote is never escaped, and inside one it always is, so in a file of
// this layout these bytes only ever stand between two snapshots; in any
// other file a run fails to read and the whole file goes to the general
// reader. Reading the runs one after the other is what reading the whole
// would do, since a snapshot reads the same wherever the reading started.
QList<QByteArrayView> runsOf(QByteArrayView items) {
  constexpr qsizetype runSize = 4 << 20;
  constexpr std::string_view boundary = R"(,{"id":")";
  const qsizetype wanted =
      std::clamp<qsizetype>(items.size() / runSize, 1, std::max(1, QThread::idealThreadCount()));
  QList<QByteArrayView> runs;
  qsizetype start = 0;
  for (qsizetype run = 1; run < wanted; ++run) {
    const qsizetype from = std::max(start, items.size() * run / wanted);
    const qsizetype cut = items.indexOf(QByteArrayView(boundary.data(), boundary.size()), from);
    if (cut < 0) break;
    runs.append(items.sliced(start, cut - start));
    start = cut + 1;
  }
  runs.append(items.sliced(start));
  return runs;
}

}  // namespace

std::optional<QList<SoundPreset>> scanSnapshotFile(QByteArrayView text) {
  Scanner scan(text);
  scan.skipSpace();
  if (!scan.take('[')) return std::nullopt;
  const qsizetype first = scan.at() - text.data();
  if (scan.take(']')) {
    scan.skipSpace();
    return scan.atEnd() ? std::optional<QList<SoundPreset>>(QList<SoundPreset>()) : std::nullopt;
  }
  // The snapshots end at the closing bracket, after which only space may follow.
  qsizetype last = text.size();
  while (last > first && QByteArrayView(" \t\n\r").contains(text[last - 1])) --last;
  if (last == first || text[last - 1] != ']') return std::nullopt;

  const QList<QByteArrayView> runs = runsOf(text.sliced(first, last - 1 - first));
  std::vector<std::optional<QList<SoundPreset>>> read(static_cast<std::size_t>(runs.size()));
  {
    const auto readRun = [&](qsizetype i) {
      read[static_cast<std::size_t>(i)] = readSnapshots(runs[i]);
    };
    // A run that gets no thread of its own (the system has none to give)
    // is read here, after the first.
    std::vector<qsizetype> readHere;
    std::vector<std::jthread> readers;
    for (qsizetype i = 1; i < runs.size(); ++i) {
      try {
        readers.emplace_back(readRun, i);
      } catch (const std::system_error&) {
        readHere.push_back(i);
      }
    }
    readRun(0);
    for (const qsizetype i : readHere) readRun(i);
  }
  QList<SoundPreset> snapshots;
  qsizetype count = 0;
  for (const auto& run : read) {
    if (!run) return std::nullopt;
    count += run->size();
  }
  snapshots.reserve(count);
  for (auto& run : read) {
    for (SoundPreset& preset : *run) snapshots.append(std::move(preset));
  }
  return snapshots;
}
