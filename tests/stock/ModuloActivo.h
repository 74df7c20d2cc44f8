#pragma once
// The application's data module for the span of one test: the windows reach the listing
// designer, the documents window and the saved layouts through it, and no later test sees it.
#include "core/data/module/TModuloDatos.h"

class TModuloActivo
{
public:
    explicit TModuloActivo(TModuloDatos* Modulo) { ModuloDatos = Modulo; }
    ~TModuloActivo() { ModuloDatos = nullptr; }
    TModuloActivo(const TModuloActivo&) = delete;
    TModuloActivo& operator=(const TModuloActivo&) = delete;
};
