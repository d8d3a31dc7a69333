#include "host/jed.h"

namespace quorvil::jed {

using host::Arg;
using host::InvokeKind;

namespace {
Arg Ref(ByRef<std::int32_t> v) { return Arg::IntRef(v.get()); }
Arg Ref(ByRef<double> v) { return Arg::DoubleRef(v.get()); }
Arg Val(std::int32_t v) { return Arg::Int(v); }

// Operations without arguments that answer a value are called as method-or-property-get.
Variant Get(const EditorRef& obj, const char* name) { return obj.Call(name, InvokeKind::kMethodOrGet); }
}  // namespace

Variant Version(const EditorRef& app) { return Get(app, "Version"); }

void ClearMultiselection(const EditorRef& app, std::int32_t which) {
  app.Call("ClearMultiselection", InvokeKind::kMethod, {Val(which)});
}

void SetMapMode(const EditorRef& app, std::int32_t mode) {
  app.Call("MapMode", InvokeKind::kPropertyPut, {Val(mode)});
}

Variant NMultiSelected(const EditorRef& app, std::int32_t kind) {
  return app.Call("NMultiSelected", InvokeKind::kMethod, {Val(kind)});
}

void GetCurSF(const EditorRef& app, ByRef<std::int32_t> sector, ByRef<std::int32_t> surface) {
  app.Call("GetCurSF", InvokeKind::kMethod, {Ref(sector), Ref(surface)});
}

void GetSelectedSF(const EditorRef& app, std::int32_t index, ByRef<std::int32_t> sector,
                   ByRef<std::int32_t> surface) {
  app.Call("GetSelectedSF", InvokeKind::kMethod, {Val(index), Ref(sector), Ref(surface)});
}

EditorRef Level(const EditorRef& app) { return EditorRef::FromAnswer(Get(app, "Level"), "Level"); }

void SetCurSF(const EditorRef& app, ByRef<std::int32_t> sector, ByRef<std::int32_t> surface) {
  app.Call("SetCurSF", InvokeKind::kMethod, {Ref(sector), Ref(surface)});
}

void SendKey(const EditorRef& app, std::int32_t shift, std::int32_t key) {
  app.Call("SendKey", InvokeKind::kMethod, {Val(shift), Val(key)});
}

void UpdateMap(const EditorRef& app) { app.Call("UpdateMap", InvokeKind::kMethod); }

EditorRef GetSector(const EditorRef& level, ByRef<std::int32_t> sector) {
  return EditorRef::FromAnswer(level.Call("GetSector", InvokeKind::kMethod, {Ref(sector)}), "GetSector");
}

EditorRef GetSurface(const EditorRef& sector, ByRef<std::int32_t> surface) {
  return EditorRef::FromAnswer(sector.Call("GetSurface", InvokeKind::kMethod, {Ref(surface)}), "GetSurface");
}

EditorRef GetSurface(const EditorRef& sector, std::int32_t surface) {
  return EditorRef::FromAnswer(sector.Call("GetSurface", InvokeKind::kMethod, {Val(surface)}), "GetSurface");
}

Variant NSurfaces(const EditorRef& sector) { return Get(sector, "NSurfaces"); }

void GetVertex(const EditorRef& sector, ByRef<std::int32_t> index, ByRef<double> x, ByRef<double> y,
               ByRef<double> z) {
  sector.Call("GetVertex", InvokeKind::kMethod, {Ref(index), Ref(x), Ref(y), Ref(z)});
}

void SetVertex(const EditorRef& sector, ByRef<std::int32_t> index, ByRef<double> x, ByRef<double> y,
               ByRef<double> z) {
  sector.Call("SetVertex", InvokeKind::kMethod, {Ref(index), Ref(x), Ref(y), Ref(z)});
}

Variant IsConvex(const EditorRef& sector_or_surface) { return Get(sector_or_surface, "IsConvex"); }
Variant IsPlanar(const EditorRef& surface) { return Get(surface, "IsPlanar"); }
Variant GetAdjoinSC(const EditorRef& surface) { return Get(surface, "GetAdjoinSC"); }
Variant NVertices(const EditorRef& surface) { return Get(surface, "NVertices"); }

Variant GetVertex(const EditorRef& surface, std::int32_t position) {
  return surface.Call("GetVertex", InvokeKind::kMethod, {Val(position)});
}

Variant GetVertex(const EditorRef& surface, ByRef<std::int32_t> position) {
  return surface.Call("GetVertex", InvokeKind::kMethod, {Ref(position)});
}

void Update(const EditorRef& surface) { surface.Call("Update", InvokeKind::kMethod); }
void UpdateSector(const EditorRef& surface) { surface.Call("UpdateSector", InvokeKind::kMethod); }

}  // namespace quorvil::jed
