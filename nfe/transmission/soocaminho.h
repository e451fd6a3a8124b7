#pragma once
// While it lives, the tree holds only the element given, what is inside it
// and its ancestors: every other node is taken off its parent's list and
// put back, in place, at the end. The canonical form of a small element
// (the SignedInfo) then walks that element instead of the whole note; it is
// the same form, since the ancestors keep their namespaces and attributes.

#include <vector>

struct _xmlNode;

class SoOCaminho {
public:
    explicit SoOCaminho(_xmlNode* no);
    ~SoOCaminho();
    SoOCaminho(const SoOCaminho&) = delete;
    SoOCaminho& operator=(const SoOCaminho&) = delete;

private:
    struct Lista {
        _xmlNode *pai, *primeiro, *ultimo, *no, *anterior, *seguinte;
    };
    std::vector<Lista> listas_;
};
