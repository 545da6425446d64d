// Reader of the ".h3d" model text format.
#include "platform/render/h3d_parser.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/base/quoted_data.h"

namespace plat::render::h3d {

namespace {

// Carries the first error out of any depth of the reader. Cursor::Fail and a few direct throws
// raise it, and Parse turns it into a ParseError. It does not derive from std::exception, so a
// handler for that type would not see it.
struct Failure {
  int line;
  std::string message;
};

// Split has already cut the line ends off, so space and tab are the only separators between
// tokens.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One line of the file with a reading position.
class Cursor {
 public:
  Cursor(std::string_view text, int line) : text_(text), line_(line) {}
  int line() const { return line_; }

  // Ends the whole parse at this cursor's line. Being noreturn, it lets functions that return a
  // value end with it and no return statement.
  [[noreturn]] void Fail(const std::string& message) const { throw Failure{line_, message}; }

  // Moves past blanks while testing, but never past a token, so it may be called at any point to
  // ask whether an optional value follows.
  bool AtEnd() {
    SkipBlanks();
    return pos_ >= text_.size();
  }
  // The next token, or empty at the end of the line.
  std::string_view Token() {
    SkipBlanks();
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
    // The view points into the file's text, not into the cursor, so it stays valid when the cursor
    // moves on or is copied.
    return text_.substr(start, pos_ - start);
  }
  std::string_view NeedToken(const char* what) {
    std::string_view t = Token();
    if (t.empty()) Fail(std::string("missing ") + what);
    return t;
  }
  // Plain decimal numbers are read in place (a model has tens of thousands); any other token
  // as the C library reads it, with its errors.
  float Float(const char* what) {
    const std::string_view t = NeedToken(what);
    float v = 0.0f;
    // from_chars accepts no leading plus sign, so "+1.5" takes the slower path below, which reads
    // it. "1.5x" stops before the end of the token and is refused there too.
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (error == std::errc() && end == t.data() + t.size() && std::isfinite(v)) return v;
    // strtof needs a terminating zero, which a view into the middle of a line does not have, hence
    // the copy.
    const std::string text(t);
    errno = 0;
    char* cEnd = nullptr;
    v = std::strtof(text.c_str(), &cEnd);
    // The whole token must be used up and the value finite, so "inf" and "nan" are errors although
    // strtof reads them. errno was cleared above because strtof sets it on a range error but does
    // not reset it on success.
    if (cEnd != text.c_str() + text.size() || !std::isfinite(v) || errno == ERANGE) {
      Fail("bad number '" + QuotedData(text) + "' for " + what);
    }
    return v;
  }
  int Int(const char* what) {
    const std::string_view t = NeedToken(what);
    int v = 0;
    // Same two steps as Float: "+7" fails here and is read by strtol below.
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (error == std::errc() && end == t.data() + t.size()) return v;
    const std::string text(t);
    errno = 0;
    char* cEnd = nullptr;
    const long l = std::strtol(text.c_str(), &cEnd, 10);
    // long may be wider than int. For 3000000000 a 32-bit long reports ERANGE, while a 64-bit long
    // holds the value and the INT_MAX test refuses it.
    if (cEnd != text.c_str() + text.size() || errno == ERANGE || l < INT_MIN || l > INT_MAX) {
      Fail("bad integer '" + QuotedData(text) + "' for " + what);
    }
    return static_cast<int>(l);
  }
  int Flag(const char* what) {
    const int v = Int(what);
    if (v != 0 && v != 1) Fail(std::string(what) + " must be 0 or 1");
    return v;
  }
  Vector Vec(const char* what) {
    // Separate statements keep the reading order x, y, z; as arguments of one function call they
    // could be evaluated in any order.
    const float x = Float(what);
    const float y = Float(what);
    const float z = Float(what);
    return {x, y, z};
  }
  Color Col(const char* what) {
    const float r = Float(what);
    const float g = Float(what);
    const float b = Float(what);
    return {r, g, b};
  }
  // The rest of the line without leading and trailing blanks.
  std::string Rest() {
    // Used for names, which may hold blanks: "  big  hull " gives "big  hull", with the inner
    // blanks kept. An empty rest gives an empty string, not an error. The cursor ends up at the
    // end of the line, so a later Done passes.
    SkipBlanks();
    std::size_t end = text_.size();
    while (end > pos_ && IsBlank(text_[end - 1])) --end;
    std::string out(text_.substr(pos_, end - pos_));
    pos_ = text_.size();
    return out;
  }
  // Called after a line's values are read, so that surplus tokens are an error instead of being
  // silently dropped.
  void Done() {
    if (!AtEnd()) Fail("unexpected '" + QuotedData(Token()) + "' at the end of the line");
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  // Does not own the characters: the string given to Parser must outlive each cursor.
  std::string_view text_;
  int line_;
  std::size_t pos_ = 0;
};

// The position of a name in these tables is the number stored in the description. This order
// matches RenderMaterial::Layer, so a new name must go where its enum value is; the kinds below
// follow the numbering documented for helpers, lights and effects.
constexpr const char* kLayerNames[] = {"base",  "base2",      "detail", "bump",
                                       "decal", "reflection", "dirt",   "glow"};
constexpr const char* kHelperKinds[] = {"point", "axis", "box", "camera", "sphere"};
constexpr const char* kLightKinds[] = {"point", "spot", "directional", "ambient", "beam"};
constexpr const char* kEffectKinds[] = {"glow"};

// Reads one token and returns its index in the table, whose length N is deduced from the array.
// The match is exact and case-sensitive: "spot" as a light kind gives 1, "Spot" is an error.
template <std::size_t N>
int KindIndex(Cursor& c, const char* const (&names)[N], const char* what) {
  const std::string_view t = c.NeedToken(what);
  for (std::size_t i = 0; i < N; ++i) {
    if (t == names[i]) return static_cast<int>(i);
  }
  c.Fail(std::string("unknown ") + what + " '" + QuotedData(t) + "'");
}

// Vertex columns and their number of values.
enum class Column { P, N, T, C, T2 };

// Cuts the text into one Cursor per line, then walks them once, front to back, through the shared
// position next_. Each block reader takes lines through NextLine or BlockLine until its own "end",
// so when it returns the next unread line belongs to the enclosing block. Errors leave as a thrown
// Failure.
class Parser {
 public:
  // The lines are views into text, so the string must stay alive and unchanged until Run is done.
  explicit Parser(const std::string& text) { Split(text); }

  // Fills out as it reads, so a failure leaves it half filled; Parse therefore passes a local
  // object.
  void Run(ModelDef& out) {
    Cursor* first = NextLine();
    // NextLine skips blanks and comments, so the line number is tested as well: a comment above
    // the header is an error, not skipped.
    if (!first || first->line() != 1) throw Failure{1, "the first line must be \"h3d 1\""};
    // The tests run left to right and stop at the first that fails, so the two Token calls read
    // the first and the second word.
    if (first->Token() != "h3d" || first->Token() != "1" || !first->AtEnd()) {
      first->Fail("the first line must be \"h3d 1\"");
    }
    while (Cursor* c = NextLine()) {
      const std::string_view key = c->Token();
      if (key == "radius") {
        out.radius = c->Float("radius");
        // Negative values mean "not given" in ModelDef, so the file may not state one.
        if (out.radius < 0.0f) c->Fail("radius must not be negative");
        c->Done();
      } else if (key == "size") {
        out.size = c->Vec("size");
        if (out.size.x < 0.0f || out.size.y < 0.0f || out.size.z < 0.0f) {
          c->Fail("sizes must not be negative");
        }
        c->Done();
      } else if (key == "material") {
        out.materials.push_back(ReadMaterial(*c));
      } else if (key == "mesh") {
        // Only the materials read so far are passed, so a mesh or effect can name just those
        // defined above it. Materials are only appended, so the indices stored stay valid.
        out.meshes.push_back(ReadMesh(*c, out.materials));
      } else if (key == "helper") {
        out.helpers.push_back(ReadHelper(*c));
      } else if (key == "light") {
        out.lights.push_back(ReadLight(*c));
      } else if (key == "effect") {
        out.effects.push_back(ReadEffect(*c, out.materials, 0));
      } else if (key == "end") {
        // A block reader consumes its own "end", so one that arrives here has no open block.
        c->Fail("'end' without a block");
      } else {
        c->Fail("unknown keyword '" + QuotedData(key) + "'");
      }
    }
  }

 private:
  // The next line that is neither blank nor a comment, or null at the end of the file.
  Cursor* NextLine() {
    while (next_ < lines_.size()) {
      Cursor& c = lines_[next_++];
      // The tests run on a copy, so the stored cursor is handed out still at the start of its
      // line.
      Cursor probe = c;
      if (probe.AtEnd()) continue;
      // A comment is a line whose first token begins with '#'; further along a line the character
      // is ordinary text. front() is safe because AtEnd has just shown that a token exists.
      if (probe.Token().front() == '#') continue;
      return &c;
    }
    return nullptr;
  }

  // The next line of a block; a missing "end" is reported at the block's first line.
  Cursor& BlockLine(const Cursor& head, const std::string& block) {
    Cursor* c = NextLine();
    // The file has ended, so there is no current line to blame; the block's opening line is the
    // useful place to look.
    if (!c) throw Failure{head.line(), block + " has no 'end'"};
    return *c;
  }

  // Takes the rest of the line as the name, so names with blanks work. When two materials share a
  // name the first one is found.
  static int FindMaterial(Cursor& c, const std::vector<MaterialDef>& materials) {
    const std::string name = c.Rest();
    for (std::size_t i = 0; i < materials.size(); ++i) {
      if (materials[i].name == name) return static_cast<int>(i);
    }
    c.Fail("unknown material '" + QuotedData(name) +
           "' (materials must be defined before their use)");
  }

  // Reads property lines until "end". A property given twice keeps the last value, but texcoord,
  // tiling and layer lines add up in file order. Each property falls through to the Done at the
  // bottom of the loop, so surplus values on its line are refused.
  MaterialDef ReadMaterial(Cursor& head) {
    MaterialDef m;
    m.name = head.Rest();
    const std::string block = "material '" + QuotedData(m.name) + "'";
    for (;;) {
      Cursor& c = BlockLine(head, block);
      const std::string_view key = c.Token();
      if (key == "end") {
        c.Done();
        return m;
      } else if (key == "color") {
        m.color = c.Col("color");
      } else if (key == "bcolor") {
        m.bcolor = c.Col("bcolor");
      } else if (key == "specular") {
        m.specular = c.Col("specular");
        m.specularAmount = c.Float("specular amount");
      } else if (key == "blend") {
        m.blend = c.Int("blend");
        if (m.blend < 0 || m.blend > 7) c.Fail("blend must be 0..7");
      } else if (key == "transparency") {
        m.transparency = c.Float("transparency");
      } else if (key == "level") {
        m.level = c.Float("level");
      } else if (key == "twosided") {
        m.twoSided = c.Flag("twosided");
      } else if (key == "wireframe") {
        m.wireframe = c.Flag("wireframe");
      } else if (key == "glowonly") {
        m.glowOnly = c.Flag("glowonly");
      } else if (key == "glow") {
        m.glow = c.Float("glow");
      } else if (key == "reflection") {
        m.reflection = c.Float("reflection");
      } else if (key == "alpharef") {
        m.alphaRef = c.Int("alpharef");
        if (m.alphaRef < 0 || m.alphaRef > 255) c.Fail("alpharef must be 0..255");
      } else if (key == "texcoord") {
        const int layer = KindIndex(c, kLayerNames, "layer");
        // The layer was read in a statement of its own, so its token is taken before the number
        // that follows it.
        m.texCoordSets.emplace_back(layer, c.Int("texture coordinate set"));
      } else if (key == "tiling") {
        const int layer = KindIndex(c, kLayerNames, "layer");
        m.tilings.emplace_back(layer, c.Float("tiling"));
      } else if (key == "layer") {
        LayerDef l;
        l.layer = KindIndex(c, kLayerNames, "layer");
        const std::string_view file = c.NeedToken("layer file");
        // "null" keeps the layer entry, with its code and weight, but without a file.
        l.file = file == "null" ? std::string() : std::string(file);
        // Code and weight are optional but positional: "layer detail a.png 1 0.5" gives code 1 and
        // weight 0.5, and a weight cannot be given without a code. Left out, they keep LayerDef's
        // 0 and 1.
        if (!c.AtEnd()) l.code = c.Int("layer code");
        if (!c.AtEnd()) l.weight = c.Float("layer weight");
        if (l.code < 0 || l.code > 7) c.Fail("layer code must be 0..7");
        m.layers.push_back(std::move(l));
      } else {
        c.Fail("unknown material property '" + QuotedData(key) + "'");
      }
      c.Done();
    }
  }

  // Vertices and faces may come in either order, so whatever needs both (the index check and the
  // derived vectors) waits until "end".
  MeshDef ReadMesh(Cursor& head, const std::vector<MaterialDef>& materials) {
    MeshDef m;
    m.name = head.Rest();
    const std::string block = "mesh '" + QuotedData(m.name) + "'";
    // Without a format line a vertex has eight numbers: x y z, nx ny nz, u v.
    std::vector<Column> format = {Column::P, Column::N, Column::T};
    bool haveVertices = false, haveFaces = false;
    // The source line of each face, kept parallel to m.faces so that a bad index found after the
    // block can still be reported where it stands.
    std::vector<int> faceLines;
    for (;;) {
      Cursor& c = BlockLine(head, block);
      const std::string_view key = c.Token();
      if (key == "end") {
        c.Done();
        break;
      } else if (key == "material") {
        m.material = FindMaterial(c, materials);
      } else if (key == "texture") {
        m.texture = std::string(c.NeedToken("texture file"));
      } else if (key == "position") {
        m.position = c.Vec("position");
      } else if (key == "rotation") {
        const Vector v = c.Vec("rotation");
        // The first three numbers are read in the statement above, which fixes their order before
        // the fourth is taken.
        m.rotation = Rotation(v.x, v.y, v.z, c.Float("rotation"));
      } else if (key == "visible") {
        m.visible = c.Flag("visible");
      } else if (key == "switch") {
        m.switchValue = c.Int("switch");
      } else if (key == "format") {
        // ReadVertices reads by this format and Complete later asks it which columns were given,
        // so it must not change once vertices exist.
        if (haveVertices) c.Fail("'format' must come before 'vertices'");
        format = ReadFormat(c);
      } else if (key == "vertices") {
        if (haveVertices) c.Fail("second 'vertices' in " + block);
        haveVertices = true;
        const int count = c.Int("vertex count");
        if (count < 0) c.Fail("vertex count must not be negative");
        c.Done();
        // Consumes the "v" lines after this one. c stays valid meanwhile because lines_ is not
        // resized, and the Done after the branches simply finds this line already empty.
        ReadVertices(c, count, format, m);
      } else if (key == "faces") {
        if (haveFaces) c.Fail("second 'faces' in " + block);
        haveFaces = true;
        const int count = c.Int("face count");
        if (count < 0) c.Fail("face count must not be negative");
        c.Done();
        ReadFaces(c, count, m, faceLines);
      } else if (key == "v" || key == "f") {
        // The counted lines are consumed by ReadVertices and ReadFaces, so a "v" or "f" seen here
        // is one too many or has no count line before it.
        c.Fail("'" + QuotedData(key) + "' line beyond the count given");
      } else {
        c.Fail("unknown mesh property '" + QuotedData(key) + "'");
      }
      c.Done();
    }
    // Must run before Complete, which indexes the vertices without checking. With three vertices
    // the valid indices are 0 to 2, so 3 is refused; with none, any face is.
    const int vcount = static_cast<int>(m.vertices.size());
    for (std::size_t i = 0; i < m.faces.size(); ++i) {
      for (int k = 0; k < 3; ++k) {
        if (m.faces[i].index[k] < 0 || m.faces[i].index[k] >= vcount) {
          throw Failure{faceLines[i], "vertex index " + std::to_string(m.faces[i].index[k]) +
                                          " out of range (the mesh has " + std::to_string(vcount) +
                                          " vertices)"};
        }
      }
    }
    Complete(m, format);
    return m;
  }

  // The order of the columns is the order of the values on each "v" line: "format p t" expects x y
  // z u v. Columns left out keep the vertex defaults, except for those that Complete fills in.
  static std::vector<Column> ReadFormat(Cursor& c) {
    std::vector<Column> out;
    // One slot for each Column value, indexed by the enum; a new column needs a larger array and a
    // case in ReadVertices.
    bool seen[5] = {};
    while (!c.AtEnd()) {
      const std::string_view t = c.Token();
      Column col;
      if (t == "p") {
        col = Column::P;
      } else if (t == "n") {
        col = Column::N;
      } else if (t == "t") {
        col = Column::T;
      } else if (t == "c") {
        col = Column::C;
      } else if (t == "t2") {
        col = Column::T2;
      } else {
        c.Fail("unknown vertex column '" + QuotedData(t) + "'");
      }
      if (seen[static_cast<int>(col)]) c.Fail("vertex column '" + QuotedData(t) + "' twice");
      seen[static_cast<int>(col)] = true;
      out.push_back(col);
    }
    if (!seen[static_cast<int>(Column::P)]) c.Fail("the format needs the position column 'p'");
    return out;
  }

  // COUNT "v" lines; a count larger than the lines that follow fails at the first other line.
  void ReadVertices(const Cursor& head, int count, const std::vector<Column>& format, MeshDef& m) {
    // The count comes from the file, so the reservation is capped by the number of lines:
    // "vertices 2000000000" in a ten-line file reserves room for ten at most. Negative counts were
    // refused by the caller, so the conversion to size_t keeps the value.
    m.vertices.reserve(static_cast<std::size_t>(std::min<std::size_t>(count, lines_.size())));
    for (int i = 0; i < count; ++i) {
      Cursor* c = NextLine();
      // At the end of the file the error goes to the line with the count; a line of another kind
      // is blamed itself, below. Blank and comment lines between the vertices are skipped and not
      // counted.
      if (!c) throw Failure{head.line(), CountMessage("vertices", count, i)};
      if (c->Token() != "v") c->Fail(CountMessage("vertices", count, i));
      Halcyx3D_Vertex v;
      for (Column col : format) {
        switch (col) {
          case Column::P:
            v.position = c->Vec("vertex position");
            break;
          case Column::N:
            v.normal = c->Vec("vertex normal");
            break;
          case Column::T:
            v.u = c->Float("texture u");
            v.v = c->Float("texture v");
            break;
          case Column::C:
            v.color = c->Col("vertex colour");
            v.alpha = c->Float("vertex alpha");
            break;
          case Column::T2:
            v.u2 = c->Float("second texture u");
            v.v2 = c->Float("second texture v");
            break;
        }
      }
      c->Done();
      m.vertices.push_back(v);
    }
  }

  void ReadFaces(const Cursor& head, int count, MeshDef& m, std::vector<int>& faceLines) {
    m.faces.reserve(static_cast<std::size_t>(std::min<std::size_t>(count, lines_.size())));
    for (int i = 0; i < count; ++i) {
      Cursor* c = NextLine();
      if (!c) throw Failure{head.line(), CountMessage("faces", count, i)};
      if (c->Token() != "f") c->Fail(CountMessage("faces", count, i));
      Halcyx3D_Face f;
      // Indices start at 0 and are only read here; their range is checked once the mesh is
      // complete.
      for (int k = 0; k < 3; ++k) f.index[k] = c->Int("vertex index");
      c->Done();
      m.faces.push_back(f);
      // Pushed together with the face to keep the two lists the same length.
      faceLines.push_back(c->line());
    }
  }

  static std::string CountMessage(const char* what, int count, int found) {
    // The first letter of what picks the line key, giving for example "vertices 4 given but only 3
    // 'v' lines follow".
    const char* line = what[0] == 'v' ? "'v'" : "'f'";
    return std::string(what) + " " + std::to_string(count) + " given but only " +
           std::to_string(found) + " " + line + " lines follow";
  }

  // Normals from the faces (area-weighted) when the file gives none; the second texture pair
  // copies the first when absent.
  static void Complete(MeshDef& m, const std::vector<Column>& format) {
    auto has = [&format](Column c) {
      for (Column f : format) {
        if (f == c) return true;
      }
      return false;
    };
    if (!has(Column::N)) {
      for (const Halcyx3D_Face& f : m.faces) {
        const Vector& a = m.vertices[f.index[0]].position;
        const Vector& b = m.vertices[f.index[1]].position;
        const Vector& c = m.vertices[f.index[2]].position;
        // The cross product is as long as twice the triangle's area, so summing it unnormalised
        // lets large faces weigh more. A right triangle with both legs 2 adds a vector of length
        // 4, one with legs 1 a vector of length 1. The sums are normalised afterwards.
        const Vector n = (b - a).GetCrossWith(c - a);
        for (int k = 0; k < 3; ++k) m.vertices[f.index[k]].normal += n;
      }
      for (Halcyx3D_Vertex& v : m.vertices) v.normal.Normalize();
    }
    // Tangents (the way u grows along the surface) for bump layers; the format has none.
    for (const Halcyx3D_Face& f : m.faces) {
      const Halcyx3D_Vertex& a = m.vertices[f.index[0]];
      const Halcyx3D_Vertex& b = m.vertices[f.index[1]];
      const Halcyx3D_Vertex& c = m.vertices[f.index[2]];
      const float du1 = b.u - a.u, dv1 = b.v - a.v, du2 = c.u - a.u, dv2 = c.v - a.v;
      // Twice the signed area of the triangle in texture space. It is zero when the three texture
      // points lie on one line, as in a mesh without texture coordinates, and the division below
      // would then fail. The negated comparison also skips a NaN.
      const float det = du1 * dv2 - du2 * dv1;
      if (!(std::fabs(det) > 1e-12f)) continue;
      // Solves the two edge equations for the change of position per unit of u. With texture
      // points (0,0), (2,0) and (0,1), det is 2 and the result is (b - a) / 2, because u grows by
      // 2 along that edge.
      const Vector t = ((b.position - a.position) * dv2 - (c.position - a.position) * dv1) / det;
      for (int k = 0; k < 3; ++k) m.vertices[f.index[k]].tangent += t;
    }
    for (Halcyx3D_Vertex& v : m.vertices) {
      // Takes away the part along the vertex normal, so that the averaged tangent lies in the
      // surface. The projection is meant for normals of unit length.
      v.tangent = v.tangent - v.normal * v.normal.GetDotWith(v.tangent);
      v.tangent.Normalize();
    }
    if (!has(Column::T2)) {
      for (Halcyx3D_Vertex& v : m.vertices) {
        v.u2 = v.u;
        v.v2 = v.v;
      }
    }
    for (Halcyx3D_Face& f : m.faces) {
      const Vector& a = m.vertices[f.index[0]].position;
      const Vector& b = m.vertices[f.index[1]].position;
      const Vector& c = m.vertices[f.index[2]].position;
      // Unlike the vertex normals, these are computed even when the file has an 'n' column; they
      // depend only on positions and winding.
      f.normal = (b - a).GetCrossWith(c - a).GetNormalized();
    }
  }

  // The head line holds the kind first and then the name, which may contain blanks. Properties not
  // given keep HelperDef's defaults.
  HelperDef ReadHelper(Cursor& head) {
    HelperDef h;
    h.kind = KindIndex(head, kHelperKinds, "helper kind");
    h.name = head.Rest();
    const std::string block = "helper '" + QuotedData(h.name) + "'";
    for (;;) {
      Cursor& c = BlockLine(head, block);
      const std::string_view key = c.Token();
      if (key == "end") {
        c.Done();
        return h;
      } else if (key == "position") {
        h.position = c.Vec("position");
      } else if (key == "direction") {
        h.direction = c.Vec("direction");
      } else if (key == "radius") {
        h.radius = c.Float("radius");
      } else if (key == "size") {
        h.size = c.Vec("size");
      } else {
        c.Fail("unknown helper property '" + QuotedData(key) + "'");
      }
      c.Done();
    }
  }

  // Any property is accepted for any kind, so a point light may carry a cone; the reader does not
  // judge whether the kind uses it.
  LightDef ReadLight(Cursor& head) {
    LightDef l;
    l.kind = KindIndex(head, kLightKinds, "light kind");
    l.name = head.Rest();
    const std::string block = "light '" + QuotedData(l.name) + "'";
    for (;;) {
      Cursor& c = BlockLine(head, block);
      const std::string_view key = c.Token();
      if (key == "end") {
        c.Done();
        return l;
      } else if (key == "color") {
        l.color = c.Col("color");
      } else if (key == "color2") {
        l.color2 = c.Col("color2");
      } else if (key == "intensity") {
        l.intensity = c.Float("intensity");
      } else if (key == "range") {
        l.range = c.Float("range");
      } else if (key == "falloff") {
        l.falloff = c.Float("falloff");
      } else if (key == "position") {
        l.position = c.Vec("position");
      } else if (key == "direction") {
        l.direction = c.Vec("direction");
      } else if (key == "cone") {
        // Both numbers are required, inner before outer; no order between their values is
        // enforced. The fade pair below works the same way.
        l.coneInner = c.Float("inner cone");
        l.coneOuter = c.Float("outer cone");
      } else if (key == "fade") {
        l.fadeScale = c.Float("fade scale");
        l.fadeOffset = c.Float("fade offset");
      } else {
        c.Fail("unknown light property '" + QuotedData(key) + "'");
      }
      c.Done();
    }
  }

  // Calls itself for an attached effect. The "attach" line serves as the head of the nested block,
  // so it carries a kind and a name and needs its own "end" before the outer block goes on.
  EffectDef ReadEffect(Cursor& head, const std::vector<MaterialDef>& materials, int depth) {
    EffectDef e;
    e.kind = KindIndex(head, kEffectKinds, "effect kind");
    e.name = head.Rest();
    const std::string block = "effect '" + QuotedData(e.name) + "'";
    for (;;) {
      Cursor& c = BlockLine(head, block);
      const std::string_view key = c.Token();
      if (key == "end") {
        c.Done();
        return e;
      } else if (key == "position") {
        e.position = c.Vec("position");
      } else if (key == "size") {
        e.size = c.Float("size");
      } else if (key == "material") {
        e.material = FindMaterial(c, materials);
      } else if (key == "color") {
        e.color = c.Col("color");
      } else if (key == "value") {
        const int i = c.Int("value index");
        // Also keeps the write below inside the two-element array.
        if (i != 0 && i != 1) c.Fail("value index must be 0 or 1");
        e.value[i] = c.Float("value");
      } else if (key == "attach") {
        if (e.attached) c.Fail("second 'attach' in " + block);
        // Bounds the recursion, so that a file cannot exhaust the stack. The top effect has depth
        // 0 and each attachment adds one, so a chain may hold eight effects below the top one.
        if (depth >= 8) c.Fail("effects attached too deep");
        e.attached = std::make_unique<EffectDef>(ReadEffect(c, materials, depth + 1));
        continue;  // the attached block consumed its own lines
      } else {
        c.Fail("unknown effect property '" + QuotedData(key) + "'");
      }
      c.Done();
    }
  }

  void Split(const std::string& text) {
    std::string_view all(text);
    // Drops a UTF-8 byte order mark, which would otherwise stick to "h3d" and make the first line
    // fail. substr copes with texts shorter than three bytes.
    if (all.substr(0, 3) == "\xEF\xBB\xBF") all.remove_prefix(3);
    int line = 0;
    std::size_t pos = 0;
    // With <= an empty text still gives one empty line, and so does the end of a text that closes
    // with a newline: "a\n" gives "a" and "". Blank lines are stored too, so that line numbers
    // match the file.
    while (pos <= all.size()) {
      std::size_t end = all.find('\n', pos);
      if (end == std::string_view::npos) end = all.size();
      std::string_view l = all.substr(pos, end - pos);
      // Accepts files with CR LF line ends; only one carriage return per line is removed.
      if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
      lines_.emplace_back(l, ++line);
      if (end == all.size()) break;
      pos = end + 1;
    }
  }

  std::vector<Cursor> lines_;  // never resized after Split: cursors into it stay valid
  // Index of the next line to hand out. It only moves forward, and all block readers share it.
  std::size_t next_ = 0;
};

}  // namespace

bool Parse(const std::string& text, ModelDef& out, ParseError& error) {
  try {
    // Built in a local and moved out only on success, so on failure out keeps what it held; error
    // in turn is written only on failure. Only Failure is caught, so other exceptions, such as one
    // for lack of memory, pass on to the caller.
    ModelDef def;
    Parser(text).Run(def);
    out = std::move(def);
    return true;
  } catch (const Failure& f) {
    error.line = f.line;
    error.message = f.message;
    return false;
  }
}

}  // namespace plat::render::h3d
