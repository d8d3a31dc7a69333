#pragma once
// The editor's operations, one typed function each: the name, the kind of call and the kind of every
// argument (by value or by reference to the caller's variable) are written here and nowhere else.
// Receivers: `app` is the host application object, `level` the level object, `sector` and `surface`
// objects the editor handed out. Answers that are objects come back as EditorRef; other answers come
// back as the editor gave them, to be read with the rules of host/convert.h.

#include <cstdint>

#include "host/editor_ref.h"

namespace quorvil::jed {

using host::EditorRef;
using host::Variant;

// Marks an argument passed by reference: the editor reads and may write the caller's variable.
template <typename T>
class ByRef {
 public:
  explicit ByRef(T& variable) : variable_(variable) {}
  T& get() const { return variable_; }

 private:
  T& variable_;
};

// The application object.
Variant Version(const EditorRef& app);
void ClearMultiselection(const EditorRef& app, std::int32_t which);
void SetMapMode(const EditorRef& app, std::int32_t mode);
Variant NMultiSelected(const EditorRef& app, std::int32_t kind);
void GetCurSF(const EditorRef& app, ByRef<std::int32_t> sector, ByRef<std::int32_t> surface);
void GetSelectedSF(const EditorRef& app, std::int32_t index, ByRef<std::int32_t> sector,
                   ByRef<std::int32_t> surface);
EditorRef Level(const EditorRef& app);
void SetCurSF(const EditorRef& app, ByRef<std::int32_t> sector, ByRef<std::int32_t> surface);
void SendKey(const EditorRef& app, std::int32_t shift, std::int32_t key);
void UpdateMap(const EditorRef& app);

// The level object.
EditorRef GetSector(const EditorRef& level, ByRef<std::int32_t> sector);

// A sector object.
EditorRef GetSurface(const EditorRef& sector, ByRef<std::int32_t> surface);
EditorRef GetSurface(const EditorRef& sector, std::int32_t surface);
Variant NSurfaces(const EditorRef& sector);
void GetVertex(const EditorRef& sector, ByRef<std::int32_t> index, ByRef<double> x, ByRef<double> y,
               ByRef<double> z);
void SetVertex(const EditorRef& sector, ByRef<std::int32_t> index, ByRef<double> x, ByRef<double> y,
               ByRef<double> z);

// A sector or a surface object.
Variant IsConvex(const EditorRef& sector_or_surface);

// A surface object.
Variant IsPlanar(const EditorRef& surface);
Variant GetAdjoinSC(const EditorRef& surface);
Variant NVertices(const EditorRef& surface);
Variant GetVertex(const EditorRef& surface, std::int32_t position);
Variant GetVertex(const EditorRef& surface, ByRef<std::int32_t> position);
void Update(const EditorRef& surface);
void UpdateSector(const EditorRef& surface);

}  // namespace quorvil::jed
