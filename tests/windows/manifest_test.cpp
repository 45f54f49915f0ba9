// The show's manifest as Windows finds it: resource 1 of type 24
// (RT_MANIFEST) read back from the built verivurid.exe, opened as a data
// file, and each entry held against what the show
// needs: per-monitor DPI awareness (PerMonitorV2, then PerMonitor; dpiAware
// "true/pm" for systems before the dpiAwareness element), Common Controls 6,
// and Windows 10 and 11 in supportedOS. The exe holds no other manifest (a
// second one, from a toolchain's default, would decide instead).
//
// What the system makes of the entries cannot be asked under Wine: it
// reports every process per-monitor aware, with the manifest or without.
//
// A plain program: one "FAIL: ..." line per difference, exit code 1 when
// there was any, 0 otherwise. Runs under Wine.
//   manifest_test EXE
#include <windows.h>

#include <string>

#include "platform/text_windows.h"
#include "tests/windows/plain_check.h"

namespace {

// The start tag and the text of the first element `name`, or false.
bool element(const std::string& xml, const std::string& name, std::string* tag, std::string* text) {
  size_t start = xml.find("<" + name);
  // "<dpiAware" is not "<dpiAwareness".
  while (start != std::string::npos && std::string(" \t\r\n/>").find(xml[start + 1 + name.size()]) == std::string::npos)
    start = xml.find("<" + name, start + 1);
  if (start == std::string::npos) return false;
  size_t tagEnd = xml.find('>', start);
  size_t close = xml.find("</" + name + ">", start);
  if (tagEnd == std::string::npos) return false;
  *tag = xml.substr(start, tagEnd + 1 - start);
  *text = close == std::string::npos || close < tagEnd ? "" : xml.substr(tagEnd + 1, close - tagEnd - 1);
  return true;
}

// The element's text when `text` is not null, and each of the attributes
// (name="value", separated by '|') in its start tag.
void expectElement(const std::string& xml, const std::string& name, const char* text,
                   const std::string& attributes) {
  std::string tag, got;
  if (!element(xml, name, &tag, &got)) return fail("no <" + name + "> element");
  if (text && got != text) fail("<" + name + "> reads \"" + got + "\", not \"" + text + "\"");
  size_t from = 0;
  while (from < attributes.size()) {
    size_t end = attributes.find('|', from);
    if (end == std::string::npos) end = attributes.size();
    std::string attribute = attributes.substr(from, end - from);
    if (tag.find(attribute) == std::string::npos) fail("<" + name + "> lacks " + attribute + ": " + tag);
    from = end + 1;
  }
}

BOOL CALLBACK countName(HMODULE, LPCWSTR, LPWSTR, LONG_PTR count) {
  ++*(int*)count;
  return TRUE;
}

void checkTheExe(const std::string& exePath) {
  HMODULE exe = LoadLibraryExW(utf8ToWide(exePath).c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!exe) return fail("cannot open " + exePath + " as a data file");
  int manifests = 0;
  EnumResourceNamesW(exe, MAKEINTRESOURCEW(24), countName, (LONG_PTR)&manifests);
  if (manifests != 1) fail("the exe holds " + std::to_string(manifests) + " manifests, not 1");
  HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  HGLOBAL loaded = found ? LoadResource(exe, found) : nullptr;
  const char* bytes = loaded ? (const char*)LockResource(loaded) : nullptr;
  if (!bytes) {
    FreeLibrary(exe);
    return fail("no manifest: resource 1 of type 24 (RT_MANIFEST)");
  }
  std::string xml(bytes, SizeofResource(exe, found));
  FreeLibrary(exe);

  const std::string settings2016 = "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"";
  const std::string settings2005 = "xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\"";
  expectElement(xml, "dpiAwareness", "PerMonitorV2, PerMonitor", settings2016);
  expectElement(xml, "dpiAware", "true/pm", settings2005);
  // The identity inside the dependency is the assembly asked for.
  size_t dependency = xml.find("<dependentAssembly>");
  if (dependency == std::string::npos) fail("no <dependentAssembly> element");
  expectElement(dependency == std::string::npos ? "" : xml.substr(dependency), "assemblyIdentity", nullptr,
                "name=\"Microsoft.Windows.Common-Controls\"|version=\"6.0.0.0\"|"
                "publicKeyToken=\"6595b64144ccf1df\"|type=\"win32\"|processorArchitecture=\"*\"");
  expectElement(xml, "supportedOS", nullptr, "Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"");
  expectElement(xml, "compatibility", nullptr, "xmlns=\"urn:schemas-microsoft-com:compatibility.v1\"");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fail("usage: manifest_test EXE");
    return finishChecks("manifest");
  }
  checkTheExe(argv[1]);
  return finishChecks("manifest");
}
