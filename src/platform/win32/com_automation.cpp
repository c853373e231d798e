/*
 * Calls COM automation objects late-bound, by member name, as a script host does. GBK names and
 * text arguments are converted to UTF-16, and the arguments go to IDispatch::Invoke in reverse.
 * The result is turned into an object, text, a number or just success. ComObject owns one
 * IDispatch reference, released when it is cleared, reassigned or destroyed. Every failure gives
 * an empty object, empty text, 0 or false.
 */
#include "platform/com_automation.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "platform/win32/com_apartment.h"
#include "platform/win32/com_pointer.h"
#include "platform/win32/gbk_conversion.h"

namespace {

IDispatch* dispatch_of(const ComObject& object) { return static_cast<IDispatch*>(object.dispatch()); }

// Owns a VARIANT's content (a string, an object reference).
class Variant {
 public:
  Variant() { VariantInit(&value_); }
  ~Variant() { VariantClear(&value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  // The swap leaves the source holding the freshly initialised empty value, so its destructor
  // frees nothing and the content is cleared only once.
  Variant(Variant&& other) noexcept {
    VariantInit(&value_);
    std::swap(value_, other.value_);
  }
  VARIANT* get() { return &value_; }
  const VARIANT& value() const { return value_; }

 private:
  VARIANT value_;
};

bool set_argument(const ComArgument& argument, Variant& out) {
  if (const auto* number = std::get_if<std::int64_t>(&argument)) {
    // Collections take their indexes as 32-bit numbers; a larger value goes as a double.
    if (*number >= INT32_MIN && *number <= INT32_MAX) {
      out.get()->vt = VT_I4;
      out.get()->lVal = static_cast<LONG>(*number);
    } else {
      out.get()->vt = VT_R8;
      out.get()->dblVal = static_cast<double>(*number);
    }
    return true;
  }
  const Text& text = std::get<Text>(argument);
  const std::wstring wide = gbk_to_wide(text);
  // An empty conversion of non-empty text is taken as a failed conversion, not an empty string.
  if (wide.empty() && !text.empty()) return false;
  // The BSTR is owned by out and freed when its Variant is cleared.
  BSTR string = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  if (string == nullptr) return false;
  out.get()->vt = VT_BSTR;
  out.get()->bstrVal = string;
  return true;
}

// Method or property read, as a script host calls a member by name.
bool invoke(const ComObject& object, const Text& member, const ComArguments& arguments, Variant& result) {
  IDispatch* dispatch = dispatch_of(object);
  if (dispatch == nullptr) return false;
  std::wstring name = gbk_to_wide(member);
  if (name.empty()) return false;
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return false;

  // IDispatch takes its arguments last first.
  std::vector<Variant> values(arguments.size());
  std::vector<VARIANTARG> raw(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // With arguments (a, b, c), a lands at values[2] and c at values[0].
    Variant& value = values[arguments.size() - 1 - i];
    if (!set_argument(arguments[i], value)) return false;
  }
  // raw holds shallow copies. values keeps owning the strings and frees them after the call, so
  // raw must not be cleared.
  for (std::size_t i = 0; i < values.size(); ++i) raw[i] = values[i].value();
  DISPPARAMS parameters{raw.data(), nullptr, static_cast<UINT>(raw.size()), 0};
  EXCEPINFO exception{};
  UINT bad_argument = 0;
  // Passing both the method and property-get flags lets one call read a property or run a method
  // under the same name.
  const HRESULT hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                      &parameters, result.get(), &exception, &bad_argument);
  // Invoke may fill these strings on failure. SysFreeString accepts null for the ones left empty.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return SUCCEEDED(hr);
}

}  // namespace

// Releases this object's reference first, then takes over the other's without an extra AddRef.
ComObject& ComObject::operator=(ComObject&& other) noexcept {
  if (this != &other) {
    clear_com_object(*this);
    dispatch_ = other.release();
  }
  return *this;
}

ComObject::~ComObject() { clear_com_object(*this); }

void clear_com_object(ComObject& object) {
  if (auto* dispatch = static_cast<IDispatch*>(object.release())) dispatch->Release();
}

ComObject create_com_object(const Text& prog_id) {
  const std::wstring wide = gbk_to_wide(prog_id);
  if (wide.empty() || !enter_com_apartment()) return {};
  CLSID id{};
  if (FAILED(CLSIDFromProgID(wide.c_str(), &id))) return {};
  ComPointer<IDispatch> dispatch;
  if (FAILED(CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                              dispatch.put_void())))
    return {};
  IDispatch* raw = dispatch.get();
  // The extra reference belongs to the returned ComObject. The one from CoCreateInstance is
  // released when dispatch leaves scope.
  raw->AddRef();
  return ComObject(raw);
}

ComObject com_call_object(const ComObject& object, const Text& member, const ComArguments& arguments) {
  Variant result;
  if (!invoke(object, member, arguments, result)) return {};
  const VARIANT& value = result.value();
  IUnknown* unknown = nullptr;
  // Only object results become an object; a number, text or null reference gives an empty one.
  if (value.vt == VT_DISPATCH) unknown = value.pdispVal;
  else if (value.vt == VT_UNKNOWN) unknown = value.punkVal;
  if (unknown == nullptr) return {};
  void* dispatch = nullptr;
  // QueryInterface adds the reference the new ComObject owns. The result's own reference is
  // released with result.
  if (FAILED(unknown->QueryInterface(IID_IDispatch, &dispatch))) return {};
  return ComObject(dispatch);
}

Text com_call_text(const ComObject& object, const Text& member, const ComArguments& arguments) {
  Variant result;
  if (!invoke(object, member, arguments, result)) return {};
  Variant text;
  // VariantChangeType lets numbers and booleans come back as text too.
  if (FAILED(VariantChangeType(text.get(), result.get(), 0, VT_BSTR)) || text.value().bstrVal == nullptr) return {};
  return wide_to_gbk(std::wstring(text.value().bstrVal, SysStringLen(text.value().bstrVal)));
}

double com_call_number(const ComObject& object, const Text& member, const ComArguments& arguments) {
  Variant result;
  if (!invoke(object, member, arguments, result)) return 0;
  Variant number;
  if (FAILED(VariantChangeType(number.get(), result.get(), 0, VT_R8))) return 0;
  return number.value().dblVal;
}

bool com_call_method(const ComObject& object, const Text& member, const ComArguments& arguments) {
  Variant result;
  return invoke(object, member, arguments, result);
}
