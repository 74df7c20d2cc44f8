#pragma once
// The amount type (platform/base/Importe.h: the dataset fields read and write it too) and the
// amount of a field.
#include "platform/base/Importe.h"
#include "platform/db/dataset/Field.h"

// A field's value as an amount (TField::AsCurrency: a null field is 0) and an amount written
// into a field.
inline TImporte ImporteCampo(const TField* campo)
{
    return campo->AsCurrency();
}
inline void AsignarImporte(TField* campo, const TImporte& importe)
{
    campo->SetAsCurrency(importe);
}
