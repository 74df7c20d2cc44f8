/*
 * Prints a listing of web users by copying a range of them into a table created for the run on the
 * general database. The constructor builds the two range boxes and loads the formats of one
 * document type. Listar then settles the print choice, creates the table, reads WEBUSER from the
 * program's own database, inserts the rows one by one and hands the table's name to
 * ImprimirListado. The table belongs to a local object of Listar, so it is dropped however that
 * method ends.
 */
#include "core/dialogs/masters/TfGENELDWE.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/CreacionBaseDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "print/ImpresionListado.h"
#include "platform/ui/Controles.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

const QString TfGENELDWE::kTipoDocumento = QStringLiteral("Doc.Usuario Web");

namespace
{
// The listing's table of documents, dropped when the run ends.
class TTablaDocumentos
{
public:
    ~TTablaDocumentos()
    {
        // The name is set only once the table has been created, so a run that failed before that
        // has nothing to drop, and m_conexion is never used while null.
        if (!m_nombre.isEmpty())
            m_conexion->Execute(QStringLiteral("DROP TABLE ") + m_nombre);
    }
    // Declares the table on the general database; empty when it cannot be had.
    QString Crear(TSqlConnection& General, const QString& Propietario)
    {
        TOpcionesCreacionTabla opciones;
        opciones.ConexionGeneral = &General;
        opciones.Propietario = Propietario;
        QString tabla = QStringLiteral("Temporal");
        // The 30 characters of CodigoUsuarioWeb equal the limit of the range boxes, and the
        // primary key on it admits each user once.
        const QString declaracion = QStringLiteral(
            "Tabla Temporal\r\n/C/1/CodigoUsuarioWeb/ftString/30/*\r\n"
            "/C/2/ClaveAccesoWeb/ftString/255/\r\n/C/3/Categoria/ftString/20/\r\n"
            "/C/4/Configuracion/ftMemo/10/\r\n/I/1/<Primary>/CodigoUsuarioWeb\r\n");
        if (!CreacionTablaOK(tabla, General, declaracion, -1, opciones))
            return {};
        m_conexion = &General;
        m_nombre = tabla;
        return tabla;
    }

private:
    TSqlConnection* m_conexion = nullptr;
    QString m_nombre;
};

} // namespace

TfGENELDWE::TfGENELDWE(QWidget* parent)
    : TfListadoSeleccion(parent, QStringLiteral("fGENELDWE"),
                         QStringLiteral("Listado de Documento Confidencial de Usuario Web"))
{
    resize(472, 169);
    CrearFormatoImpreso();
    DesdeUsuarioWeb = new TEdit(this);
    DesdeUsuarioWeb->SetName(QStringLiteral("DesdeUsuarioWeb"));
    HastaUsuarioWeb = new TEdit(this);
    HastaUsuarioWeb->SetName(QStringLiteral("HastaUsuarioWeb"));
    // The whole width of a user code: a prefix and an owner's code.
    DesdeUsuarioWeb->setMaxLength(30);
    HastaUsuarioWeb->setMaxLength(30);
    auto* rango = new QHBoxLayout;
    rango->addWidget(DesdeUsuarioWeb);
    rango->addWidget(new QLabel(QStringLiteral("Hasta"), this));
    rango->addWidget(HastaUsuarioWeb);
    Campos()->addRow(QStringLiteral("Desde Código Usuario Web"), rango);
    // The window stays for its opener when closed.
    Completar(true, false);
    pbListar->setToolTip(QStringLiteral("Listar por impresora o visualizar en pantalla"));
    pbSalir->setToolTip(QStringLiteral("Salir sin listar"));
    CargarFormatos(fGENEINIC && fGENEINIC->Database ? &fGENEINIC->Database->Conexion() : nullptr, kTipoDocumento);
}

void TfGENELDWE::Listar()
{
    ElegirImpresion(VisualizacionPrevia->isChecked(), FormatoElegido());
    // Reset before the early returns, so that a run which stops halfway reports 0 and not the
    // count of the run before.
    m_listados = 0;
    if (!fGENEINIC || !fGENEINIC->Database || !fGENEINIC->DatabaseGeneral)
        return;
    TSqlConnection& general = fGENEINIC->DatabaseGeneral->Conexion();
    TTablaDocumentos tabla;
    const QString nombre = tabla.Crear(general, Name());
    if (nombre.isEmpty())
        return;
    // Both ends are included: the same code in both boxes lists that one user. An empty upper box
    // does not mean "to the end", since no code sorts at or below an empty text.
    const TSqlResult usuarios = fGENEINIC->Database->Conexion().Execute(
        QStringLiteral("SELECT CodigoUsuarioWeb, ClaveAccesoWeb, Categoria, Configuracion FROM "
                       "WEBUSER WHERE CodigoUsuarioWeb >= ? AND CodigoUsuarioWeb <= ? "
                       "ORDER BY CodigoUsuarioWeb"),
        {DesdeUsuarioWeb->Text(), HastaUsuarioWeb->Text()});
    if (!usuarios.ok) {
        MensajeAviso(usuarios.error);
        return;
    }
    // A user whose row cannot be written is left out of the document.
    for (const QVariantList& fila : usuarios.rows)
        m_listados += general
                          .Execute(QStringLiteral("INSERT INTO ") + nombre +
                                       QStringLiteral(" (CodigoUsuarioWeb, ClaveAccesoWeb, "
                                                      "Categoria, Configuracion) VALUES (?, ?, ?, ?)"),
                                   fila)
                          .ok;
    // Reached with an empty table too, when the range holds nobody. The table is still there
    // during this call because its owner is destroyed after it.
    ImprimirListado(ImpresoraIncondicional, nombre);
}
