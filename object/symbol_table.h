// The root class of every game object: its named values ("symbols"), each a number (double)
// or a text, reachable by index (order of creation) and by name. Configuration blocks of type
// "symbols" fill it, scripts read and write it through their "$" variables, and game code keeps
// flags and counters in it. Names need not be unique: lookups by name find the oldest symbol.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/named_hash_table.h"
#include "core/named_list.h"
#include "core/string.h"
#include "object/short_text.h"

class SymbolTable {
 public:
  static constexpr std::int32_t kNumber = 1;
  static constexpr std::int32_t kText = 2;

  SymbolTable();
  virtual ~SymbolTable();
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  // 1 number, 2 text; 1 for an index out of range.
  virtual std::int32_t GetTypeAt(std::int32_t index) const;
  // GetNumberAt of the name's index; 0.0 when absent.
  virtual double GetNumber(const char* name) const;
  // The number, or the text read as a number; 0.0 out of range.
  virtual double GetNumberAt(std::int32_t index) const;
  // GetTextAt of the name's index; the shared empty String when absent.
  virtual const String& GetText(const char* name) const;
  // The text, or the number formatted ("3", "-12", "0.50"); the shared empty String out of
  // range.
  virtual const String& GetTextAt(std::int32_t index) const;
  // Index of the oldest symbol of that name; -1 when absent.
  virtual std::int32_t FindIndex(const char* name) const;
  // A new list of name -> text (numbers formatted), in the order of the name-index walk.
  virtual std::unique_ptr<NamedList<String>> GetSymbolList() const;
  // The symbol becomes a number; an index out of range shows the "zEngine Error" box.
  virtual void SetNumberAt(std::int32_t index, double value);
  // SetTextAt of an existing name; an absent name shows the "zEngine Error" box.
  virtual void SetText(const char* name, const char* text);
  // The symbol becomes a text; an index out of range shows the "zEngine Error" box.
  virtual void SetTextAt(std::int32_t index, const char* text);
  virtual void SetTextOrAdd(const char* name, const char* text);
  virtual void SetNumberOrAdd(const char* name, double value);
  // Appends a new text symbol (also when the name exists) and returns its index.
  virtual std::int32_t AddSymbol(const char* name, const char* text);
  // AddSymbol for every entry; an entry without a value adds "NULL".
  virtual void AddSymbols(NamedList<String>& list);
  // AddSymbol for every entry of every block of type "symbols" of a configuration file.
  virtual void LoadSymbols(const char* fileName);
  // Overwrites or adds every named symbol of the other table (numbers as numbers).
  virtual void CopySymbols(const SymbolTable* other);

  std::int32_t GetSymbolCount() const { return static_cast<std::int32_t>(symbols_.size()); }

  // One symbol. The script engine binds a variable to its record once (records live as long
  // as the table: symbols are never removed) and reads numbers from it directly.
  struct Symbol {
    explicit Symbol(std::int32_t place) : index(place) {}

    std::int32_t type = kText;
    // A number's formatted text, or the String of a text held in `buffer`, is up to date.
    mutable bool textCached = false;
    // A text's reading as a number is up to date in `number`.
    mutable bool readingCached = false;
    // A text the script engine wrote lives in `buffer` (grown and reused in place); `text`
    // follows on demand.
    bool inBuffer = false;
    // Fills the word of the four fields above, so that writing all of them (StoreNumber,
    // AssignText) is one store; always 0.
    std::uint8_t spare = 0;
    mutable String text;
    mutable double number = 0.0;
    std::string buffer;
    // Its place in the table (the name index leads to the record, the record to its place).
    const std::int32_t index = 0;
  };
  // The record stays this table's own from then on: writes through it bypass the table.
  Symbol* RecordAt(std::int32_t index) {
    if (!InRange(index)) return nullptr;
    if (copyState_ != kLent) Lend();
    return symbols_[static_cast<std::size_t>(index)];
  }
  // A text record's text, valid until the symbol next changes.
  static std::string_view TextOf(const Symbol& symbol) {
    return symbol.inBuffer ? std::string_view(symbol.buffer) : symbol.text.View();
  }
  // True when AssignText overwrites the record's text in place: a short text of the same
  // length (often the same text), with no allocation.
  static bool OverwritesInPlace(const Symbol& symbol, std::string_view text) {
    return symbol.inBuffer && symbol.buffer.size() == text.size() &&
           text.size() <= short_text::kLongest;
  }
  // AssignTextAt on a record.
  static void AssignText(Symbol& symbol, std::string_view text) {
    if (OverwritesInPlace(symbol, text)) {
      short_text::Copy(symbol.buffer.data(), text.data(), text.size());
    } else {
      symbol.buffer.assign(text.data(), text.size());
    }
    symbol.type = kText;
    symbol.textCached = false;
    symbol.readingCached = false;
    symbol.inBuffer = true;
    symbol.spare = 0;
  }
  // SetNumberAt on a record.
  static void StoreNumber(Symbol& symbol, double value) {
    // Every flag written (a number has no reading to keep), so the fields go in one store.
    symbol.type = kNumber;
    symbol.textCached = false;
    symbol.readingCached = false;
    symbol.inBuffer = false;
    symbol.spare = 0;
    symbol.number = value;
  }

  // The script engine's direct path: the same results as GetTypeAt, GetNumberAt, GetTextAt and
  // SetNumberAt, without the virtual dispatch and without copying texts.
  struct SymbolView {
    std::int32_t type;
    double number;          // a number symbol's value (0 for a text)
    std::string_view text;  // a text symbol's text, valid until the symbol next changes
    std::int32_t index;     // for TextReadingAt
  };
  // An index out of range reads as the number 0.
  SymbolView ViewAt(std::int32_t index) const {
    if (!InRange(index)) return {kNumber, 0.0, {}, index};
    const Symbol& symbol = *symbols_[static_cast<std::size_t>(index)];
    if (symbol.type == kNumber) return {kNumber, symbol.number, {}, index};
    return {kText, 0.0, TextOf(symbol), index};
  }
  // A text symbol's reading as a number (GetNumberAt), kept until the text changes.
  double TextReadingAt(std::int32_t index) const;
  void StoreNumberAt(std::int32_t index, double value) {
    if (!InRange(index)) return SetNumberAt(index, value);
    if (copyState_ & kWritesAct) PrepareWrite();
    StoreNumber(*symbols_[static_cast<std::size_t>(index)], value);
  }
  // SetTextAt for the script engine, of a text without NULs: it goes into the symbol's own
  // buffer, reused in place (the text may be a view of this very symbol).
  void AssignTextAt(std::int32_t index, std::string_view text);
  // Appends to a text symbol in place (amortised: the text grows in a buffer of its own);
  // a number symbol or an index out of range is left alone.
  void AppendTextAt(std::int32_t index, std::string_view piece);

  // Every symbol's name and index in the order of the name-index walk (buckets in order,
  // oldest first within a bucket), which is not the index order.
  struct NamedIndex {
    String name;
    std::int32_t index;
  };
  std::vector<NamedIndex> WalkNames() const;

 private:
  // How copies are made of the table and what a write must do first. A copy into a fresh table
  // (a clone's) shares an image of the original (its symbols as a fresh copy has them: names,
  // records and texts), which the original keeps for its next copies until it changes; the
  // copy makes records of its own from the image when it first writes or adds a symbol or
  // hands out a record. Clones of one prototype thus keep one set of records between them.
  enum CopyState : std::uint8_t {
    kPlain = 0,    // its own records, no image made of them
    kSharing = 1,  // reads the records of image shared_
    kLent = 2,     // a record was handed out: writes may bypass the table, so no image is kept
    kImaged = 3,   // its own records, and image_ shows them as they are
  };
  // The states in which a write first has to make the records its own or drop the image.
  static constexpr std::uint8_t kWritesAct = 1;

  // The index stored under a name, -1 when absent.
  std::int32_t IndexOf(const char* name) const;
  // AddSymbol into the name's bucket, known to the caller.
  std::int32_t AddSymbolToBucket(std::int32_t bucket, const char* name, const char* text);
  bool InRange(std::int32_t index) const { return index >= 0 && index < GetSymbolCount(); }

  // CopySymbols into an empty table: shares the other's image where it can make or has one.
  void CopyIntoFresh(const SymbolTable& other);
  // CopySymbols into an empty table, as records of its own.
  void CopyRecords(const SymbolTable& other);
  // The image copies of this table share; null when it has no named symbol or lent a record.
  std::shared_ptr<SymbolTable> ImageForCopies() const;
  // Before a write in state kSharing or kImaged: the records become the table's own, or the
  // image goes (the copies that share it keep it).
  void PrepareWrite();
  // Before a record is handed out.
  void Lend();
  // The name index, made when missing; the table's own (not in state kSharing).
  NamedHashTable<Symbol>& NameIndex();
  // The name index that answers reads: the image's while sharing; null when there is none.
  NamedHashTable<Symbol>* Names() const {
    return copyState_ == kSharing ? shared_->nameIndex_.get() : nameIndex_.get();
  }

  // A fresh copy's records and name-index nodes (kept: the index never frees them), room made
  // for all of them at once, so they never move.
  struct CopiedRecords {
    std::vector<Symbol> records;
    std::vector<NamedListNode<Symbol>> nodes;
  };

  // A fresh copy's names and texts, each ending in a NUL, in one block: its name index and its
  // symbols read them in place (String::Borrow) until a symbol is written.
  std::unique_ptr<char[]> copiedText_;
  // The records by index: those added one at a time are owned by added_, a fresh copy's lie in
  // copied_, and a sharing table's in its image.
  std::vector<Symbol*> symbols_;
  std::vector<std::unique_ptr<Symbol>> added_;
  std::unique_ptr<CopiedRecords> copied_;
  // The image this table shares, or shared until its first write (kept: texts read from it
  // stay valid).
  std::shared_ptr<SymbolTable> shared_;
  // The image of this table that its copies share, in state kImaged.
  mutable std::shared_ptr<SymbolTable> image_;
  mutable std::uint8_t copyState_ = kPlain;
  // name -> the symbol's record, 4 buckets, made with the first symbol: most objects (lights,
  // devices) have none, and the buckets take room. The walk moves their cursors.
  std::unique_ptr<NamedHashTable<Symbol>> nameIndex_;
};

// The text of a symbol number: "%0.0f" for a whole number, "%2.2f" otherwise, of any length.
String FormatSymbolNumber(double number);
