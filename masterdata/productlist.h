#pragma once
// The product lists of the lookups: one query over PRODUTOS with the group
// name and today's promotion, selected and ordered as each search asks. Typed
// text only ever travels as a parameter.

#include <QString>

class Dataset;

// Which lookup lists: their columns and first lists differ.
enum class LookupVariant { Main, Maintenance, Lean, Split };

// What a listing selects.
enum class ProductSelection {
    FirstList,  // active products of type "S" (no type condition for the lean and split lookups)
    Everything,  // no text: active, or every product with "Ativos e Inativos"
    RawMaterial,  // "Mostrar Matéria Prima": type "N" or empty
    TypeS,  // "Mostrar Matéria Prima" not ticked: type "S"
    DescriptionContains,
    ApplicationContains,
    BrandContains,
    ReferenceContains,
    OriginalCodeContains,
    CodeEquals,  // no other condition
    BarCodeEquals,
};

struct ProductListRequest {
    LookupVariant variant = LookupVariant::Main;
    ProductSelection selection = ProductSelection::FirstList;
    QString text;  // the value the selection compares with
    bool includeInactive = false;  // "Ativos e Inativos"
    int supplier = 0;  // above 0: only the products of this supplier ("PROD")
    int specialPriceCustomer = 0;  // above 0: the customer's TBPRECO price as TPR_PRECO
};

// Points `list` at the request's query and opens it.
void openProductList(Dataset& list, const ProductListRequest& request);

// Whether `list` holds a list a lookup made (not the data module's start-up
// statement), which the next lookup shows again.
bool holdsProductList(const Dataset& list);
