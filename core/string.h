// The game's own text value: a heap text with its length, a recorded capacity, a "set" flag
// (false only after default construction) and an "escaped" flag (the text holds raw bytes
// escaped by the value codecs). Texts are byte strings; most operations measure the text up to
// its first NUL, the few that use the length field say so.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

template <class T>
class NamedList;

// The one shared, read-only empty text.
extern const char kSharedEmptyText[1];

// The blanks of the text routines: space, LF, CR and tab.
bool IsBlankChar(char c);
// True when the text is empty or made only of blanks.
bool IsBlankText(std::string_view text);

class String {
 public:
  // Frees a text returned by MidText (the shared empty text is left alone).
  struct TextDeleter {
    void operator()(char* text) const;
  };
  using OwnedText = std::unique_ptr<char, TextDeleter>;

  // Unset, holding the empty text.
  String() noexcept : String(SharedEmpty(), 0, 1, 0, 0) {}
  // A copy of a NUL-terminated text (a null pointer gives the empty text); set, not escaped.
  String(const char* text);
  // A copy of exactly count bytes (embedded NULs kept), set, not escaped.
  static String FromBytes(const char* bytes, std::int32_t count);
  // Reads exactly count bytes in place, like FromBytes but without a copy: the bytes and a NUL
  // after them belong to someone else (a list's kept texts, a literal) and must outlive this
  // String and every String it is moved into. Copies own their text.
  static String Borrow(const char* bytes, std::int32_t count) {
    if (!bytes || count < 1) return String(SharedEmpty(), 0, 1, 1, 0);
    String borrowed(const_cast<char*>(bytes), count, count + 1, 1, 0);
    borrowed.borrowed_ = 1;
    return borrowed;
  }
  // Set (also for an unset source); copies `length` bytes; keeps the escaped flag, and for an
  // escaped source its capacity.
  String(const String& other);
  // Takes the text over; the source is left unset and empty.
  String(String&& other) noexcept
      : String(other.text_, other.length_, other.capacity_, other.isSet_, other.escaped_) {
    borrowed_ = other.borrowed_;
    other.LeaveEmpty();
  }
  String& operator=(const String& other);
  String& operator=(String&& other) noexcept {
    if (this != &other) {
      Release();
      text_ = other.text_;
      length_ = other.length_;
      capacity_ = other.capacity_;
      isSet_ = other.isSet_;
      borrowed_ = other.borrowed_;
      escaped_ = other.escaped_;
      other.LeaveEmpty();
    }
    return *this;
  }
  // Replaces the text with a copy (safe for the String's own text); set, not escaped.
  String& operator=(const char* text);
  ~String() { Release(); }

  // The shared unset empty String that getters give when they have nothing to return.
  static const String& Empty();

  // The text; the shared empty text for a null String.
  const char* GetText() const { return text_; }
  static const char* GetText(const String* s) { return s ? s->text_ : kSharedEmptyText; }
  std::string_view View() const { return {text_, static_cast<std::size_t>(length_)}; }
  std::int32_t GetLength() const { return length_; }
  std::int32_t GetCapacity() const { return capacity_; }
  bool IsSet() const { return isSet_ != 0; }
  bool IsEscaped() const { return escaped_ != 0; }

  // Concatenations: new Strings (set, capacity = length, escaped flag of this String).
  String ConcatString(const String& right) const;
  String operator+(const char* right) const;
  String operator+(const String& right) const { return ConcatString(right); }
  String ConcatInt(std::int32_t value) const;  // "%d"
  String ConcatFloat(float value) const;       // "%2.2f"

  // Substrings of the characters start .. start + count - 1 (count -1: to the end), clamped to
  // the C length of the text.
  String Mid(std::int32_t start, std::int32_t count) const;         // unset: "" (set)
  OwnedText MidText(std::int32_t start, std::int32_t count) const;  // empty: shared empty text
  void SetMid(std::int32_t start, std::int32_t count);              // unset: no change

  // Index of the first / last c within `length`; `length` when absent, 0 when unset.
  std::int32_t Find(char c) const;
  std::int32_t ReverseFind(char c) const;
  // True when set and the count characters at start (within `length`) equal the text, whose
  // C length must be count (at least 1).
  bool CompareAt(std::int32_t start, std::int32_t count, const char* text) const;
  // An empty String equals only the empty text (or a null pointer); otherwise C comparison.
  bool operator==(const char* text) const;
  // True when both are empty (set or not); else equal lengths and equal C texts.
  bool EqualsString(const String& other) const;
  bool operator==(const String& other) const { return EqualsString(other); }
  // True when every character within `length` is LF, CR, tab or space (also when empty).
  bool IsWhitespace() const { return IsBlankText(View()); }
  static bool IsWhitespace(const String* s) { return !s || s->IsWhitespace(); }

  // Replaces every occurrence of find, left to right without rescanning replacements; keeps
  // the escaped flag. An empty find changes nothing.
  void ReplaceAll(const char* find, const char* replace);
  // Without leading and trailing space, LF, CR and tab.
  static String Trim(const String& s);
  // Appends the pieces of text between separators to out (keys empty) and rewinds out.
  // Separators in the last m characters never split; after limit pieces the rest stays whole.
  // Callers that want every piece pass kNoSplitLimit.
  static constexpr std::int32_t kNoSplitLimit = 999999999;
  static void Split(NamedList<String>* out, const char* separator, const String* text,
                    std::int32_t limit);

  // Number readings of the text (TextToInt, TextToFloat); 0 for a null String.
  std::int32_t ToInt() const;
  static std::int32_t ToInt(const String* s) { return s ? s->ToInt() : 0; }
  double ToFloat() const;
  static double ToFloat(const String* s) { return s ? s->ToFloat() : 0.0; }
  static double ParseFloat(const String* s) { return ToFloat(s); }
  static double ParseFloatOrZero(const String* s) { return ToFloat(s); }

  // Raw bytes kept as escaped text (see core/escaped_value.h): the String becomes set and
  // escaped.
  void EncodeBinary(const void* bytes, std::int32_t size);
  // The bytes the String stands for: none for an empty text; plain text with its NUL
  // (length + 1 bytes); escaped text unescaped.
  std::vector<std::uint8_t> DecodeBinary() const;

 private:
  // Takes over a buffer of length + 1 bytes (or the shared empty text).
  String(char* buffer, std::int32_t length, std::int32_t capacity, std::uint8_t isSet,
         std::int32_t escaped) noexcept
      : text_(buffer), length_(length), capacity_(capacity), isSet_(isSet), escaped_(escaped) {}
  static char* SharedEmpty() { return const_cast<char*>(kSharedEmptyText); }
  static char* Allocate(std::size_t bytes);
  static String Join(const String& left, std::string_view right);
  void Release() noexcept {
    if (!borrowed_ && text_ != kSharedEmptyText) std::free(text_);
    text_ = SharedEmpty();
    borrowed_ = 0;
  }
  // What a moved-from String holds: unset and empty.
  void LeaveEmpty() noexcept {
    text_ = SharedEmpty();
    length_ = 0;
    capacity_ = 1;
    isSet_ = 0;
    borrowed_ = 0;
    escaped_ = 0;
  }

  char* text_;
  std::int32_t length_;
  std::int32_t capacity_;
  std::uint8_t isSet_;
  std::uint8_t borrowed_ = 0;  // the text is not ours to free
  std::int32_t escaped_;
};

// A new set String with a copy of the source's text (up to its first NUL); "" for none.
String StringFromText(const String* source);
// Index of the first c in the text (C length); -1 when absent.
std::int32_t IndexOfChar(char c, const char* text);
// The first word of the text: blanks (space, LF, CR, tab) before it are skipped, it ends at
// the next blank.
String FirstWord(const char* text);
