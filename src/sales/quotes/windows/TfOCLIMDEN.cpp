/*
 * Sets up the shared grid window for the table MOTDENOF, keyed by a 16-bit Codigo: the base
 * receives the table, key and two columns, and Iniciar runs last, once Textos and the caption are
 * in place.
 */
#include "sales/quotes/windows/TfOCLIMDEN.h"

TfOCLIMDEN::TfOCLIMDEN(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfOCLIMDEN"), QStringLiteral("MOTDENOF"), QStringLiteral("Codigo"),
                       TTipoClave::Entero16,
                       {{QStringLiteral("Codigo"), QStringLiteral("Código")},
                        {QStringLiteral("Descripcion"), QStringLiteral("Descripción")}},
                       parent)
{
    Textos = {QStringLiteral("Maestro de Motivos de Denegación de Ofertas"),
              QStringLiteral("¡ Imposible modificar el registro. Es posible que esté siendo modificado por otro "
                             "usuario. !"),
              QStringLiteral("¡ Este registro ya existe !"), QStringLiteral("¡ Este registro ya existe !")};
    SetCaption(Textos.Titulo);
    Iniciar();
}
