#include "object/symbol_table.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/config_block.h"
#include "core/config_file.h"
#include "core/text_number.h"
#include "platform/win/messagebox.h"

namespace {

// printf into a std::string of whatever length the result needs.
template <class... Args>
std::string Format(const char* format, Args... args) {
  const int size = std::snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

void ShowSymbolError(const std::string& subject, const std::string& value, const char* closing) {
  const std::string text = "Error in setting symbol " + subject + " -> " + value + closing;
  MessageBoxA(nullptr, text.c_str(), "zEngine Error", MB_OK);
}

const char* TextOrNull(const String* value) { return value ? value->GetText() : "NULL"; }

}  // namespace

String FormatSymbolNumber(double number) {
  return String(Format(number == std::floor(number) ? "%0.0f" : "%2.2f", number).c_str());
}

SymbolTable::SymbolTable() = default;

SymbolTable::~SymbolTable() = default;

NamedHashTable<SymbolTable::Symbol>& SymbolTable::NameIndex() {
  if (!nameIndex_) nameIndex_ = std::make_unique<NamedHashTable<Symbol>>(4, false);
  return *nameIndex_;
}

std::int32_t SymbolTable::IndexOf(const char* name) const {
  NamedHashTable<Symbol>* names = Names();
  const Symbol* symbol = names ? names->FindByName(name ? name : "") : nullptr;
  return symbol ? symbol->index : -1;
}

std::vector<SymbolTable::NamedIndex> SymbolTable::WalkNames() const {
  std::vector<NamedIndex> entries;
  NamedHashTable<Symbol>* names = Names();
  if (!names) return entries;
  for (names->Rewind(); !names->IsAtEnd();) {
    const Symbol* symbol = names->Next();
    entries.push_back({names->GetCurrentName(), symbol ? symbol->index : 0});
  }
  return entries;
}

std::int32_t SymbolTable::GetTypeAt(std::int32_t index) const {
  return InRange(index) ? symbols_[static_cast<std::size_t>(index)]->type : kNumber;
}

double SymbolTable::GetNumber(const char* name) const {
  const std::int32_t index = IndexOf(name);
  return index < 0 ? 0.0 : GetNumberAt(index);
}

double SymbolTable::GetNumberAt(std::int32_t index) const {
  if (!InRange(index)) return 0.0;
  const Symbol& symbol = *symbols_[static_cast<std::size_t>(index)];
  return symbol.type == kNumber ? symbol.number : TextReadingAt(index);
}

double SymbolTable::TextReadingAt(std::int32_t index) const {
  if (!InRange(index)) return 0.0;
  const Symbol& symbol = *symbols_[static_cast<std::size_t>(index)];
  if (!symbol.readingCached) {
    symbol.number = TextToFloat(symbol.inBuffer ? symbol.buffer.c_str() : symbol.text.GetText());
    symbol.readingCached = true;
  }
  return symbol.number;
}

void SymbolTable::AssignTextAt(std::int32_t index, std::string_view text) {
  if (!InRange(index)) return SetTextAt(index, std::string(text).c_str());
  if (copyState_ & kWritesAct) PrepareWrite();
  AssignText(*symbols_[static_cast<std::size_t>(index)], text);
}

void SymbolTable::AppendTextAt(std::int32_t index, std::string_view piece) {
  if (!InRange(index) || symbols_[static_cast<std::size_t>(index)]->type != kText) return;
  if (copyState_ & kWritesAct) PrepareWrite();
  Symbol& symbol = *symbols_[static_cast<std::size_t>(index)];
  if (!symbol.inBuffer) {
    symbol.buffer.assign(symbol.text.GetText());
    symbol.inBuffer = true;
  }
  // The piece may be this very text ($s + $s): append a copy then.
  const char* data = symbol.buffer.data();
  if (piece.data() >= data && piece.data() <= data + symbol.buffer.size()) {
    symbol.buffer.append(std::string(piece));
  } else {
    symbol.buffer.append(piece);
  }
  symbol.textCached = false;
  symbol.readingCached = false;
}

const String& SymbolTable::GetText(const char* name) const {
  const std::int32_t index = IndexOf(name);
  return index < 0 ? String::Empty() : GetTextAt(index);
}

const String& SymbolTable::GetTextAt(std::int32_t index) const {
  if (!InRange(index)) return String::Empty();
  const Symbol& symbol = *symbols_[static_cast<std::size_t>(index)];
  if (symbol.type == kNumber && !symbol.textCached) {
    symbol.text = FormatSymbolNumber(symbol.number);
    symbol.textCached = true;
  } else if (symbol.inBuffer && !symbol.textCached) {
    symbol.text = symbol.buffer.c_str();
    symbol.textCached = true;
  }
  return symbol.text;
}

std::int32_t SymbolTable::FindIndex(const char* name) const { return IndexOf(name); }

std::unique_ptr<NamedList<String>> SymbolTable::GetSymbolList() const {
  auto list = std::make_unique<NamedList<String>>(true);
  for (const NamedIndex& entry : WalkNames()) {
    list->Add(new String(GetText(entry.name.GetText()).GetText()), entry.name);
  }
  return list;
}

void SymbolTable::SetNumberAt(std::int32_t index, double value) {
  if (!InRange(index)) {
    ShowSymbolError(std::to_string(index),
                    Format("%2.2f", static_cast<double>(static_cast<float>(value))),
                    ". Index out of bounds.");
    return;
  }
  StoreNumberAt(index, value);
}

void SymbolTable::SetText(const char* name, const char* text) {
  const std::int32_t index = IndexOf(name);
  if (index < 0) {
    ShowSymbolError(name ? name : "", text ? text : "", ". Symbol not found.");
    return;
  }
  SetTextAt(index, text);
}

void SymbolTable::SetTextAt(std::int32_t index, const char* text) {
  if (!InRange(index)) {
    ShowSymbolError(std::to_string(index), text ? text : "", ". Index out of bounds.");
    return;
  }
  if (copyState_ & kWritesAct) PrepareWrite();
  Symbol& symbol = *symbols_[static_cast<std::size_t>(index)];
  symbol.type = kText;
  symbol.text = text;  // first: the text may be this symbol's own buffer
  symbol.readingCached = false;
  if (symbol.inBuffer) {
    symbol.inBuffer = false;
    symbol.buffer.clear();
  }
}

void SymbolTable::SetTextOrAdd(const char* name, const char* text) {
  std::int32_t index = FindIndex(name);
  if (index < 0) index = AddSymbol(name, "");
  SetTextAt(index, text);
}

void SymbolTable::SetNumberOrAdd(const char* name, double value) {
  std::int32_t index = FindIndex(name);
  if (index < 0) index = AddSymbol(name, "");
  SetNumberAt(index, value);
}

std::int32_t SymbolTable::AddSymbol(const char* name, const char* text) {
  if (copyState_ & kWritesAct) PrepareWrite();
  return AddSymbolToBucket(NameIndex().Hash(name ? name : ""), name, text);
}

std::int32_t SymbolTable::AddSymbolToBucket(std::int32_t bucket, const char* name,
                                            const char* text) {
  const std::int32_t index = GetSymbolCount();
  Symbol* symbol = added_.emplace_back(std::make_unique<Symbol>(index)).get();
  symbols_.push_back(symbol);
  symbol->text = text;
  NameIndex().AddToBucket(bucket, symbol, name ? name : "");
  return index;
}

void SymbolTable::AddSymbols(NamedList<String>& list) {
  for (list.Rewind(); !list.IsAtEnd(); list.Advance()) {
    const String* value = list.GetCurrent();
    const char* key = list.GetCurrentKey();
    AddSymbol(key, TextOrNull(value));
  }
}

void SymbolTable::LoadSymbols(const char* fileName) {
  BlockList blocks(true);
  LoadConfigBlocks(&blocks, fileName, -1);
  for (blocks.Rewind(); !blocks.IsAtEnd(); blocks.Advance()) {
    ConfigBlock block(true);
    ParseConfigBlock(&block, *blocks.GetCurrent());
    if (GetBlockType(&block) == "symbols") AddSymbols(block);
  }
}

void SymbolTable::CopySymbols(const SymbolTable* other) {
  if (!other || !other->Names()) return;
  if (symbols_.empty() && other != this) return CopyIntoFresh(*other);
  // The other's entries in the order of the name-index walk, read in place: the loop adds only
  // to this table's buckets (and nothing when copying a table onto itself, whose names all
  // exist), so the other's nodes and texts stay as they are while it runs.
  NamedHashTable<Symbol>& names = *other->Names();
  for (std::int32_t b = 0; b < names.GetBucketCount(); ++b) {
    for (const auto* node = names.GetBucket(b).FirstNode(); node; node = node->next) {
      if (node->key.GetLength() == 0) continue;
      const std::int32_t from = node->value ? node->value->index : 0;
      const char* name = node->key.GetText();
      if (other->GetTypeAt(from) == kNumber) {
        SetNumberOrAdd(name, other->GetNumberAt(from));
      } else {
        SetTextOrAdd(name, other->GetTextAt(from).GetText());
      }
    }
  }
}

void SymbolTable::CopyIntoFresh(const SymbolTable& other) {
  std::shared_ptr<SymbolTable> image = other.ImageForCopies();
  if (!image) return CopyRecords(other);
  symbols_ = image->symbols_;
  shared_ = std::move(image);
  copyState_ = kSharing;
}

std::shared_ptr<SymbolTable> SymbolTable::ImageForCopies() const {
  if (copyState_ == kSharing) return shared_;
  if (copyState_ == kImaged) return image_;
  if (copyState_ == kLent) return nullptr;
  auto image = std::make_shared<SymbolTable>();
  image->CopyRecords(*this);
  if (image->symbols_.empty()) return nullptr;
  // Nothing writes to the image: its sharers make records of their own first.
  image->copyState_ = kLent;
  image_ = image;
  copyState_ = kImaged;
  return image;
}

void SymbolTable::PrepareWrite() {
  if (copyState_ == kImaged) {
    image_.reset();
    copyState_ = kPlain;
    return;
  }
  // The records become the table's own, as a fresh copy of the image makes them (the image
  // holds each name once, in walk order, so the copy has the same indices).
  copyState_ = kPlain;
  symbols_.clear();
  CopyRecords(*shared_);
}

void SymbolTable::Lend() {
  if (copyState_ & kWritesAct) PrepareWrite();
  copyState_ = kLent;
}

void SymbolTable::CopyRecords(const SymbolTable& other) {
  // A fresh copy (a clone) takes all of the other's symbols, each name found or added in the
  // bucket it has in the other (the tables hash alike), unhashed. Its names and texts are
  // measured first, then copied into one block that the records and keys borrow; the records
  // and the index's nodes go into one block each too.
  NamedHashTable<Symbol>& names = *other.Names();
  const auto eachNamed = [&other, &names](auto&& visit) {
    for (std::int32_t b = 0; b < names.GetBucketCount(); ++b) {
      for (const auto* node = names.GetBucket(b).FirstNode(); node; node = node->next) {
        if (node->key.GetLength() == 0) continue;
        const std::int32_t from = node->value ? node->value->index : 0;
        const bool number = other.GetTypeAt(from) == kNumber;
        visit(b, node->key.GetText(), from, number ? nullptr : other.GetTextAt(from).GetText());
      }
    }
  };
  std::size_t named = 0, bytes = 0;
  eachNamed([&](std::int32_t, const char* name, std::int32_t, const char* text) {
    ++named;
    bytes += std::strlen(name) + 1 + (text ? std::strlen(text) + 1 : 0);
  });
  if (named == 0) return;
  copiedText_ = std::make_unique_for_overwrite<char[]>(bytes);
  char* end = copiedText_.get();
  const auto keep = [&end](const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(end, text, length + 1);
    String kept = String::Borrow(end, static_cast<std::int32_t>(length));
    end += length + 1;
    return kept;
  };
  symbols_.reserve(named);
  copied_ = std::make_unique<CopiedRecords>();
  copied_->records.reserve(named);
  copied_->nodes.reserve(named);
  NamedHashTable<Symbol>& index = NameIndex();
  eachNamed([&](std::int32_t b, const char* name, std::int32_t from, const char* text) {
    Symbol* symbol = index.GetBucket(b).FindByName(name);
    if (!symbol) {
      symbol = &copied_->records.emplace_back(GetSymbolCount());
      symbol->text = String("");
      symbols_.push_back(symbol);
      NamedListNode<Symbol>& node = copied_->nodes.emplace_back(symbol, keep(name));
      node.kept = true;
      index.AppendToBucket(b, &node);
    }
    if (!text) {
      StoreNumber(*symbol, other.GetNumberAt(from));
      return;
    }
    symbol->type = kText;
    symbol->text = keep(text);
    symbol->readingCached = false;
  });
}
