#pragma once
// The print engine's entry in the class registry: its form, which menus and other areas open
// by class name to print, preview or e-mail their documents.

void RegistrarImpresion();
