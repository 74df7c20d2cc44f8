#include "edi/messages/windows/TfODETIMDX.h"

TfODETIMDX::TfODETIMDX(QWidget* parent)
    : TfODETImportacionPlantilla({QStringLiteral("fODETIMDX"), QStringLiteral("Importación de Mensajes DELINS/DELFOR en XML"),
                                  QStringLiteral("EditNombreFicheroXML"),
                                  QStringLiteral("Nombre del fichero Mensaje DELINS/DELFOR en XML"),
                                  QStringLiteral("Archivos XML (*.xml);;Todos los archivos (*.*)"), QStringLiteral("XML"),
                                  {QStringLiteral("DELINS"), QStringLiteral("DELFOR")}},
                                 parent)
{
}
