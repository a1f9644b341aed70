// What Explorer reads of a Windows program or installer, as the tests read it
// back under wine: the strings of its version information and the sizes of
// its first icon.
//
//     file_facts.exe FILE
//
// prints one line "Name=value" for each version string (ProductName,
// FileDescription, ...), "Version=a.b.c.d" for the fixed file version and
// "Icons=32,48,..." for the images of the file's first icon group, in UTF-8.
// Exit code 1 when the file has no version information.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

// The first icon group's images, as its directory lists them.
#pragma pack(push, 2)
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
struct GroupHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

// RT_GROUP_ICON, as the wide calls take it whatever UNICODE says.
const LPCWSTR kIconGroup = MAKEINTRESOURCEW(14);

// A resource's name: a number, or a text kept while the module is loaded.
BOOL CALLBACK TakeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    *reinterpret_cast<LPWSTR*>(found) = name;
    return FALSE;
}

void PrintIconSizes(const wchar_t* file) {
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return;
    LPWSTR name = nullptr;
    EnumResourceNamesW(module, kIconGroup, TakeFirstName, reinterpret_cast<LONG_PTR>(&name));
    HRSRC found = name ? FindResourceW(module, name, kIconGroup) : nullptr;
    const auto* header = found ? static_cast<const GroupHeader*>(LockResource(LoadResource(module, found))) : nullptr;
    if (header) {
        const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
        std::string sizes;
        for (WORD i = 0; i < header->count; ++i)
            sizes += (i ? "," : "") + std::to_string(entries[i].width ? entries[i].width : 256);
        std::printf("Icons=%s\n", sizes.c_str());
    }
    FreeLibrary(module);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: file_facts FILE\n");
        return 2;
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
    std::vector<unsigned char> info(size);
    if (size == 0 || !GetFileVersionInfoW(argv[1], 0, size, info.data())) {
        std::fprintf(stderr, "file_facts: no version information (error %lu)\n", GetLastError());
        return 1;
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
        std::printf("Version=%u.%u.%u.%u\n", unsigned{HIWORD(fixed->dwFileVersionMS)},
                    unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)},
                    unsigned{LOWORD(fixed->dwFileVersionLS)});
    struct Translation {
        WORD language, codePage;
    }* translations = nullptr;
    if (VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) &&
        length >= sizeof(Translation)) {
        for (const wchar_t* key : {L"ProductName", L"FileDescription", L"CompanyName", L"FileVersion",
                                   L"ProductVersion", L"LegalCopyright", L"OriginalFilename"}) {
            wchar_t path[128];
            swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations->language, translations->codePage,
                     key);
            wchar_t* value = nullptr;
            if (VerQueryValueW(info.data(), path, reinterpret_cast<void**>(&value), &length) && value)
                std::printf("%s=%s\n", Utf8(key).c_str(), Utf8(value).c_str());
        }
    }
    PrintIconSizes(argv[1]);
    return 0;
}
