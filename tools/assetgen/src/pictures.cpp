/*
 * Stores pictures and texts by path; adding a path again replaces its entry, and get throws for an
 * absent picture instead of creating an empty one.
 */
#include "pictures.hpp"

#include <stdexcept>

namespace assetgen {

void PictureSet::add(const std::string& path, Image image) {
    images_[path] = std::move(image);
}

void PictureSet::addText(const std::string& path, std::string text) {
    texts_[path] = std::move(text);
}

const Image& PictureSet::get(const std::string& path) const {
    auto it = images_.find(path);
    if (it == images_.end()) {
        throw std::runtime_error("picture not drawn yet: " + path);
    }
    return it->second;
}

} // namespace assetgen
