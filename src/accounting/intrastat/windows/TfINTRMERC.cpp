/*
 * Sets up the goods-code grid over MERCNCIA by handing the base class the window name, table, text
 * key and two columns; the constructor then sets the messages and caption before Iniciar starts
 * the window, and adds no behaviour of its own.
 */
#include "accounting/intrastat/windows/TfINTRMERC.h"

TfINTRMERC::TfINTRMERC(QWidget* parent)
    : TfMaestroRejilla(QStringLiteral("TfINTRMERC"), QStringLiteral("MERCNCIA"), QStringLiteral("CodigoMercancia"),
                       TTipoClave::Texto,
                       {{QStringLiteral("CodigoMercancia"), QStringLiteral("Código Mercancia")},
                        {QStringLiteral("Descripcion"), QStringLiteral("Descripción")}},
                       parent)
{
    Textos = {QStringLiteral("Intrastat: Maestro de Códigos de Mercancía"),
              QStringLiteral("¡ No se puede grabar el registro porque está bloqueado por otro usuario o porque el "
                             "dato introducido no es válido !"),
              QStringLiteral("¡ Este registro ya existe !"), QStringLiteral("¡ El registro no ha sido grabado !")};
    SetCaption(Textos.Titulo);
    Iniciar();
}
