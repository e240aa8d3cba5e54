/*
 * Loads faces and finds them again by name. LoadFolder maps each catalogued file and passes it to
 * Add, collecting failures as text and carrying on with the next font. The fallback has to be
 * loaded first, because Add links a face only to the fallback known at that moment.
 */
#include "engine/text/FontLibrary.h"

#include "engine/text/FontCatalog.h"

namespace zorblent {

bool FontLibrary::Add(std::string_view name, std::vector<unsigned char> bytes, std::string* error) {
    return Add(name, FontBytes(std::move(bytes)), error);
}

bool FontLibrary::Add(std::string_view name, FontBytes bytes, std::string* error, int faceIndex) {
    auto face = std::make_unique<FontFace>();
    if (!face->Load(std::move(bytes), std::string(name), error, faceIndex)) return false;
    if (m_fallback != nullptr) face->SetFallback(m_fallback);
    m_faces.push_back({std::string(name), std::move(face)});
    return true;
}

std::vector<std::string> FontLibrary::LoadFolder(const std::string& folder) {
    std::vector<std::string> problems;
    auto load = [&](const FontFileEntry& entry) -> bool {
        FontBytes bytes;
        std::string error;
        const std::string path = folder + "/" + std::string(entry.file);
        // Map and Add share `error`; Add is skipped when Map fails, so the message is that of the
        // step that failed.
        if (!FontBytes::Map(path, &bytes, &error) || !Add(entry.name, std::move(bytes), &error, entry.faceIndex)) {
            problems.push_back("font \"" + std::string(entry.name) + "\": " + error + " (Debian package " +
                               std::string(entry.package) + ")");
            return false;
        }
        return true;
    };
    // The pointer stays good while m_faces grows, since the entries move but the faces they own do
    // not.
    if (load(kFallbackFontFile)) m_fallback = m_faces.back().face.get();
    for (const FontFileEntry& entry : kFontFiles) load(entry);
    return problems;
}

void FontLibrary::DropLoadedPages() const {
    for (const Entry& e : m_faces) e.face->DropPages();
}

const FontFace* FontLibrary::FindFace(std::string_view name) const {
    // The first face added under a name wins over later ones.
    for (const Entry& e : m_faces)
        if (e.name == name) return e.face.get();
    return nullptr;
}

}  // namespace zorblent
