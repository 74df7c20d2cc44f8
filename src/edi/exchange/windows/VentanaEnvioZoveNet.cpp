/*
 * Follows the documents of one kind sent to the platform: it lists their records in ZOVEDOC,
 * filters and colours them by state, sends and resends them, and refreshes their states.
 * ListarDocumentos decides the clause and its bound values, and Reabrir runs them and loads
 * QryZoveNet, which feeds the grid through DataSource1. Sends go through the exchange object and
 * synchronisation through the EDI module, and both end by loading the list again. The send and
 * synchronise buttons and the popup menu become usable with the first accepted listing. The
 * differences between kinds come from m_clase, whose names are built straight into the statement.
 */
#include "edi/exchange/windows/VentanaEnvioZoveNet.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/ClausulaWHEREParametros.h"
#include "core/data/module/RutinasRejilla.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/DatosConsulta.h"
#include "core/grid/TXOQDBGrid.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/framework/VentanaEnRegistro.h"
#include "edi/exchange/TIntercambioOdette.h"
#include "edi/exchange/windows/ProgresoEnvioZoveNet.h"
#include "edi/exchange/windows/RejillaZoveNet.h"
#include "edi/messages/TMDOdette.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Field.h"
#include "platform/ui/Controles.h"
#include "platform/ui/grid/DelegadoColores.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace
{
// The list's statement answers the columns up to cCIF in this order; Estado is worked out.
enum ColumnaEnvio { cId, cTipo, cNumero, cSuperEstado, cEstadoZNET, cSocio, cFecha, cNombre, cDireccion, cImporte,
                    // The same positions index the loaded rows and the field definitions in
                    // Reabrir, so a column added here must be added at the same place in both the
                    // SELECT and campos. cId to cCIF are 0 to 11, cEstado is 12 and kColumnasEnvio
                    // is therefore 13.
                    cTipoDocumento, cCIF, cEstado, kColumnasEnvio };

const QString kSinRestriccion = QStringLiteral(
    "No ha realizado ninguna restricción de valores. ¿Desea continuar y presentar todos los datos disponibles?");

// NO is the answer offered, and anything but an exact "SI" counts as a refusal.
bool PreguntaEnvioZNE(const QString& Pregunta)
{
    QString respuesta;
    return MensajeConfirmacion(Pregunta, QStringLiteral("NO"), respuesta) == QLatin1String("SI");
}

TButton* BotonEnvioZNE(QWidget* Padre, const char* Nombre, const QString& Texto, const QString& Ayuda)
{
    auto* b = new TButton(Padre, Texto);
    b->setObjectName(QLatin1String(Nombre));
    b->setToolTip(Ayuda);
    return b;
}
} // namespace

// Keeps its own copy of Clase, so the caller's may go away afterwards. The order of the steps
// matters: the layout must exist before CrearControles and CrearRejilla add to it, and the final
// toggle needs the menu item and the grid that CrearRejilla makes.
TVentanaEnvioZoveNet::TVentanaEnvioZoveNet(const TClaseEnvioZoveNet& Clase, QWidget* parent, TMDOdette* Odette)
    : TForm(parent), m_clase(Clase), m_odette(Odette ? Odette : MDOdette())
{
    new QVBoxLayout(this);
    // Works in two passes over the same ranges: the first shows the dialog and tells whether it
    // was cancelled or left empty, the second runs without interface and produces the clause with
    // its parameters. Both are std::function members, so a replacement must keep the same three
    // outcomes: "Cancelar", an empty string or a clause.
    Preseleccionar = [this](QString& Valores, const QString& Opciones, QVariantList& Parametros) {
        if (!ModuloDatos)
            return QStringLiteral("Cancelar");
        // The dialog shows the ranges; the clause the window runs binds their values.
        QString dialogo = Valores;
        const QString clausula = ModuloDatos->GetClausulaWHERETabla(m_clase.Tabla, dialogo, {}, Opciones);
        if (clausula == QLatin1String("Cancelar"))
            return clausula;
        // Reached when the dialog was accepted, so a cancelled dialog leaves the caller's previous
        // values as they were. An empty range is stored too, before the early return.
        Valores = dialogo;
        if (clausula.isEmpty())
            return QString();
        // Always qualified by the document's alias: the customer and the supplier also have a
        // Nombre and a Direccion, which a bare name in the clause would leave ambiguous.
        return GetClausulaWHERETablaParametros(*ModuloDatos, m_clase.Tabla + QStringLiteral(" AS ") + m_clase.Alias,
                                               dialogo, {}, QStringLiteral("SinInterfaz,CamposCualificados"),
                                               Parametros);
    };
    // The result is read as a list of key values, of which pbEnviar_ZOVENETClick uses the first as
    // the document number.
    ElegirDocumento = [this] { return BuscarRegistro(m_clase.Tabla, 0); };
    CrearControles();
    CrearRejilla();
    // Closing destroys the window, so an opener must not use its pointer after that.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    if (fGENEINIC && fGENEINIC->TeclasEstandar)
        fGENEINIC->TeclasEstandar->Instalar(this);
    // The window starts with multiple selection on.
    SeleccionMultipleRegistrosClick();
}

TVentanaEnvioZoveNet::~TVentanaEnvioZoveNet()
{
    // The child objects are deleted later, by the QObject base. Cutting grid from source and
    // source from dataset here keeps one of them from reaching another that has already gone.
    DBGrid1->SetDataSource(nullptr);
    DataSource1->SetDataSet(nullptr);
}

void TVentanaEnvioZoveNet::CrearControles()
{
    auto* barra = new QHBoxLayout;
    static_cast<QVBoxLayout*>(layout())->addLayout(barra);
    pbEnviar_ZOVENET = BotonEnvioZNE(this, "pbEnviar_ZOVENET", QStringLiteral("Enviar"), m_clase.AyudaEnvio);
    pbFiltrar_PreseleccionarDatos = BotonEnvioZNE(this, "pbFiltrar_PreseleccionarDatos", QStringLiteral("Preseleccionar"),
                                                  QStringLiteral("Preseleccionar Datos"));
    pbSincronizar = BotonEnvioZNE(this, "pbSincronizar", QStringLiteral("Sincronizar"),
                                  QStringLiteral("Sincronizar la situación de los documentos con la plataforma ZOVENET"));
    pbSalir = BotonEnvioZNE(this, "pbSalir", QStringLiteral("&Salir"), QStringLiteral("Salir"));
    // pbSalir is left out of this loop because it goes to the far end of the bar, after the state
    // boxes.
    for (TButton* b : {pbEnviar_ZOVENET, pbFiltrar_PreseleccionarDatos, pbSincronizar})
        barra->addWidget(b);
    // Both act on a listing, so they stay disabled until ListarDocumentos has accepted one.
    pbEnviar_ZOVENET->setEnabled(false);
    pbSincronizar->setEnabled(false);
    connect(pbEnviar_ZOVENET, &QPushButton::clicked, this, [this] { pbEnviar_ZOVENETClick(); });
    connect(pbFiltrar_PreseleccionarDatos, &QPushButton::clicked, this, [this] { pbFiltrar_PreseleccionarDatosClick(); });
    connect(pbSincronizar, &QPushButton::clicked, this, [this] { pbSincronizarClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { Close(); });
    // Holds the addresses of the member pointers, so that the loop can fill each member and name
    // it from the same row. "Enviado" gives the object name "VerEnviado" and the text "Ver
    // Enviado".
    const std::pair<TCheckBox**, const char*> casillas[] = {
        {&VerEnviado, "Enviado"}, {&VerRecibido, "Recibido"}, {&VerAceptado, "Aceptado"},
        {&VerRechazado, "Rechazado"}, {&VerOtrosEstados, "OtrosEstados"}};
    // VerOtrosEstados has to stay last in the table. While the earlier boxes are made it is still
    // null, so the comparison checks them; on its own turn it has just been assigned, equals
    // itself and starts unchecked.
    for (const auto& [casilla, nombre] : casillas) {
        const QString texto = QLatin1String(nombre) == QLatin1String("OtrosEstados")
                                  ? QStringLiteral("Ver Otros Estados")
                                  : QStringLiteral("Ver ") + QLatin1String(nombre);
        *casilla = new TCheckBox(this, texto);
        (*casilla)->setObjectName(QStringLiteral("Ver") + QLatin1String(nombre));
        (*casilla)->setChecked(*casilla != VerOtrosEstados);
        barra->addWidget(*casilla);
        // Uses clicked, which Qt does not emit for setChecked, so a box changed from code does not
        // run the query again.
        connect(*casilla, &QCheckBox::clicked, this, [this] { VerEstadoClick(); });
    }
    barra->addWidget(pbSalir);
}

void TVentanaEnvioZoveNet::CrearRejilla()
{
    QryZoveNet = new TDatosConsulta(this);
    QryZoveNet->setObjectName(QStringLiteral("QryZoveNet"));
    // Decides row by row from the state boxes, and takes effect once Reabrir turns filtering on.
    QryZoveNet->OnFilterRecord = [this](TDataSet* Datos, bool& Acepta) { Acepta = FilaVisible(Datos); };
    DataSource1 = new TDataSource(this);
    DataSource1->SetDataSet(QryZoveNet);
    // The first name of each pair must match a field name in Reabrir's campos. The partner column
    // takes its name from the kind in both places.
    QVector<TColumnaRejilla> columnas = {
        {QStringLiteral("NumeroDocumento"), m_clase.TituloNumero},
        {QStringLiteral("Fecha"), QStringLiteral("Fecha")},
        {m_clase.ColumnaSocio, m_clase.TituloSocio},
        {QStringLiteral("Nombre"), QStringLiteral("Nombre")},
        {QStringLiteral("Importe"), QStringLiteral("Importe")},
        {QStringLiteral("Direccion"), QStringLiteral("Dirección")},
        {QStringLiteral("Estado"), QStringLiteral("Estado")},
        {QStringLiteral("IdDocumentoZNET"), QStringLiteral("Doc.Zidovaro")}};
    // Position 2 puts the type after the number and the date and before the partner.
    if (!m_clase.ColumnaTipo.isEmpty())
        columnas.insert(2, {m_clase.ColumnaTipo, QStringLiteral("Tipo")});
    DBGrid1 = CrearRejillaConsulta(this, Name(), DataSource1, columnas);
    DBGrid1->setItemDelegate(new TDelegadoColores(DBGrid1, [this](const QModelIndex& Celda) { return ColorCelda(Celda); }));
    layout()->addWidget(DBGrid1);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout()->addWidget(StatusBar1);

    // The popup goes to the grid with the first listing.
    PopupMenu1 = new TPopupMenu(this);
    // The item starts with the text for the disabled state because the constructor toggles it once
    // the window is built.
    SeleccionMultipleRegistros = new TMenuItem(PopupMenu1, QStringLiteral("Selección Múltiple de Registros (Desactivada)"));
    SeleccionMultipleRegistros->SetName(QStringLiteral("SeleccionMultipleRegistros"));
    SeleccionMultipleRegistros->OnClick = [this](QObject*) { SeleccionMultipleRegistrosClick(); };
    ReenviarDocumentosSeleccionados = new TMenuItem(PopupMenu1, QStringLiteral("Reenviar los Documentos Seleccionados"));
    ReenviarDocumentosSeleccionados->SetName(QStringLiteral("ReenviarDocumentosSeleccionados"));
    ReenviarDocumentosSeleccionados->OnClick = [this](QObject*) { ReenviarDocumentosSeleccionadosClick(); };
    AccesoDocumento = new TMenuItem(PopupMenu1, m_clase.TextoAcceso);
    AccesoDocumento->SetName(QStringLiteral("AccesoDocumento"));
    AccesoDocumento->OnClick = [this](QObject*) { AccesoDocumentoClick(); };
    for (TMenuItem* m : {SeleccionMultipleRegistros, ReenviarDocumentosSeleccionados, AccesoDocumento})
        PopupMenu1->Items()->Add(m);
}

// The comparison is exact, so callers should pass values without padding. OPEN with DOWNLOADED
// gives "Recibido" and CLOSED with ACCEPTED gives "Aceptado". A known first state with an unknown
// second one, such as OPEN with ACCEPTED, gives an empty string, while an unknown first state
// gives "Otros".
QString TVentanaEnvioZoveNet::EstadoEnPalabras(const QString& SuperEstado, const QString& Estado)
{
    if (SuperEstado == QLatin1String("OPEN")) {
        if (Estado == QLatin1String("NEW"))
            return QStringLiteral("Enviado");
        return Estado == QLatin1String("DOWNLOADED") ? QStringLiteral("Recibido") : QString();
    }
    if (SuperEstado == QLatin1String("CLOSED")) {
        if (Estado == QLatin1String("ACCEPTED"))
            return QStringLiteral("Aceptado");
        return Estado == QLatin1String("REJECTED") ? QStringLiteral("Rechazado") : QString();
    }
    return QStringLiteral("Otros");
}

// The boxes in their order, as the pairs of states each one shows.
bool TVentanaEnvioZoveNet::FilaVisible(TDataSet* Datos) const
{
    const QString super = Datos->FieldByName(QStringLiteral("SuperEstadoZNET"))->AsString();
    const QString estado = Datos->FieldByName(QStringLiteral("EstadoZNET"))->AsString();
    const QString palabras = EstadoEnPalabras(super, estado);
    if (VerOtrosEstados->isChecked() && super == QLatin1String("CLOSED"))
        return true;
    return (VerEnviado->isChecked() && palabras == QLatin1String("Enviado")) ||
           (VerRecibido->isChecked() && palabras == QLatin1String("Recibido")) ||
           (VerAceptado->isChecked() && palabras == QLatin1String("Aceptado")) ||
           (VerRechazado->isChecked() && palabras == QLatin1String("Rechazado"));
}

QColor TVentanaEnvioZoveNet::ColorCelda(const QModelIndex& Celda) const
{
    // The grid's row is translated to the dataset's row before reading, since the two numberings
    // need not agree. An invalid index becomes -1 and leaves the cell without a colour of its own.
    const int fila = Celda.isValid() ? DBGrid1->FilaDataSet(Celda.row()) : -1;
    if (fila < 0 || !QryZoveNet->Active())
        return {};
    const QString palabras = EstadoEnPalabras(QryZoveNet->RowValue(fila, cSuperEstado).toString(),
                                              QryZoveNet->RowValue(fila, cEstadoZNET).toString());
    // Stays at Otro for both the empty string and "Otros", so states without a word of their own
    // share one colour.
    TColorEstadoZoveNet estado = TColorEstadoZoveNet::Otro;
    if (palabras == QLatin1String("Enviado"))
        estado = TColorEstadoZoveNet::Nuevo;
    else if (palabras == QLatin1String("Recibido"))
        estado = TColorEstadoZoveNet::Descargado;
    else if (palabras == QLatin1String("Aceptado"))
        estado = TColorEstadoZoveNet::Aceptado;
    else if (palabras == QLatin1String("Rechazado"))
        estado = TColorEstadoZoveNet::Rechazado;
    return ColorEstadoZoveNet(estado, DBGrid1->palette());
}

// Leaves m_clausula and m_parametros holding what Reabrir will run. On a refusal it returns before
// touching them, so the list on screen and its later reloads keep the previous clause.
bool TVentanaEnvioZoveNet::ListarDocumentos(bool Forzar)
{
    if (Forzar || !m_listada) {
        QString valores = ValoresPreseleccion;
        QVariantList parametros;
        const QString clausula = Preseleccionar(valores, m_clase.OpcionesPreseleccion, parametros);
        if (clausula == QLatin1String("Cancelar"))
            return false;
        // Saved before the question about an empty restriction, so the typed values are remembered
        // even when the user answers no to it.
        ValoresPreseleccion = valores;
        if (clausula.isEmpty() && !PreguntaEnvioZNE(kSinRestriccion))
            return false;
        // The clause and its parameters are replaced together, because each "?" in one needs its
        // value in the other.
        m_clausula = clausula;
        m_parametros = parametros;
    } else {
        // After a send or a resend: every send of the kind.
        m_clausula.clear();
        m_parametros.clear();
    }
    // From here on the state boxes reload the list instead of asking for a preselection, and an
    // unforced call no longer opens the dialog.
    m_listada = true;
    Reabrir();
    pbEnviar_ZOVENET->setEnabled(true);
    pbSincronizar->setEnabled(true);
    PopupMenu1->AsignarA(DBGrid1);
    return true;
}

// Reads the rows afresh with the clause kept by ListarDocumentos, so it serves both to apply the
// state boxes and to show states just written. Without a database it loads an empty list with the
// same fields.
void TVentanaEnvioZoveNet::Reabrir()
{
    const QString& d = m_clase.Alias;
    // A column the kind does not have is selected as NULL, which keeps the later columns at their
    // positions in ColumnaEnvio.
    const auto columna = [&d](const QString& Nombre) {
        return Nombre.isEmpty() ? QStringLiteral("NULL") : d + QLatin1Char('.') + Nombre;
    };
    // The outer joins keep a send in the list when its document or its partner is not found. The
    // alias is left out when it equals the table name. The clause, when there is one, already
    // starts with WHERE, so the kind's condition is joined to it with AND; otherwise WHERE is
    // written here.
    const QString sql =
        QStringLiteral("SELECT A.IdDocumentoZNET, A.TipoDocumento, A.NumeroDocumento, A.SuperEstadoZNET, A.EstadoZNET, ") +
        columna(m_clase.ColumnaSocio) + QStringLiteral(", ") + columna(QStringLiteral("Fecha")) + QStringLiteral(", ") +
        columna(QStringLiteral("Nombre")) + QStringLiteral(", ") + columna(QStringLiteral("Direccion")) +
        QStringLiteral(", ") + columna(m_clase.ColumnaTotal) + QStringLiteral(", ") + columna(m_clase.ColumnaTipo) +
        QStringLiteral(", V.CIF FROM ZOVEDOC A LEFT OUTER JOIN ") + m_clase.Tabla + (d == m_clase.Tabla ? QString() : QLatin1Char(' ') + d) +
        QStringLiteral(" ON ") + columna(m_clase.ColumnaNumero) + QStringLiteral(" = A.NumeroDocumento LEFT OUTER JOIN ") +
        m_clase.TablaSocio + QStringLiteral(" V ON V.Codigo = ") + columna(m_clase.ColumnaSocio) + QLatin1Char(' ') +
        (m_clausula.isEmpty() ? QStringLiteral("WHERE") : m_clausula + QStringLiteral(" AND")) +
        QStringLiteral(" A.TipoDocumento = ? ORDER BY A.NumeroDocumento, A.IdDocumentoZNET");
    // The clause stands before "A.TipoDocumento = ?" in the statement, so its values come first
    // and the kind's last. With two range values the bound list is the two of them and then, for
    // example, "Factura".
    QVariantList valores = m_parametros;
    valores << m_clase.TipoDocumento;
    QVector<TRecordValues> filas;
    TXOQDatabase* db = m_odette ? m_odette->Database() : nullptr;
    if (db) {
        const TSqlResult r = db->Conexion().Execute(sql, valores);
        if (!r.ok)
            MensajeAviso(r.error);
        for (const auto& f : r.rows) {
            // Sized for one column more than the statement answers, to leave room for the state in
            // words.
            TRecordValues fila(kColumnasEnvio);
            for (int c = cId; c <= cCIF; ++c)
                fila[c] = f.value(c);
            // Trimmed first, as EstadoEnPalabras compares whole strings and a padded "NEW " would
            // not match.
            fila[cEstado] = EstadoEnPalabras(f.value(cSuperEstado).toString().trimmed(),
                                             f.value(cEstadoZNET).toString().trimmed());
            filas.append(fila);
        }
    }
    // The field needs a name even when the kind has no type column, and "TipoDocumento" is already
    // taken by the second one.
    const QString tipo = m_clase.ColumnaTipo.isEmpty() ? QStringLiteral("TipoDocumentoEnviado") : m_clase.ColumnaTipo;
    // Same order as ColumnaEnvio, since the values are loaded by position.
    const QVector<TFieldDef> campos = {
        {QStringLiteral("IdDocumentoZNET"), ftInteger, 0}, {QStringLiteral("TipoDocumento"), ftString, 10},
        {QStringLiteral("NumeroDocumento"), ftInteger, 0}, {QStringLiteral("SuperEstadoZNET"), ftString, 10},
        {QStringLiteral("EstadoZNET"), ftString, 10},      {m_clase.ColumnaSocio, ftInteger, 0},
        {QStringLiteral("Fecha"), ftDateTime, 0},          {QStringLiteral("Nombre"), ftString, 40},
        {QStringLiteral("Direccion"), ftString, 100},      {QStringLiteral("Importe"), ftFloat, 0},
        {tipo, ftString, 15},                              {QStringLiteral("CIF"), ftString, 30},
        {QStringLiteral("Estado"), ftString, 25}};
    // A total the table does not hold is worked out for each row when it is first read.
    TDatosConsulta::TCompletarFila completar;
    if (m_clase.TotalDocumento)
        completar = [this](TRecordValues& Fila) {
            // A send without a document number gets 0. Otherwise the kind's member function is
            // called on the exchange object, which is made at that moment if no send or total has
            // needed it yet.
            Fila[cImporte] = Fila[cNumero].isNull() ? 0.0 : (Intercambio().*m_clase.TotalDocumento)(Fila[cNumero].toInt());
        };
    // Held until the rows, the amount format and the filter are all in place, so the grid does not
    // follow the steps in between. The format is set after Cargar, on the field of the freshly
    // loaded list, and First leaves the cursor on a row that passes the filter.
    QryZoveNet->DisableControls();
    QryZoveNet->Cargar(campos, filas, completar);
    QryZoveNet->FieldByName(QStringLiteral("Importe"))->DisplayFormat = QStringLiteral("#,###.##");
    QryZoveNet->SetFiltered(true);
    QryZoveNet->EnableControls();
    QryZoveNet->First();
}

// Made at the first call and reused afterwards. The window is its parent and deletes it, so
// callers must not.
TIntercambioOdette& TVentanaEnvioZoveNet::Intercambio()
{
    if (!m_intercambio)
        m_intercambio = new TIntercambioOdette(m_odette, this);
    return *m_intercambio;
}

void TVentanaEnvioZoveNet::pbFiltrar_PreseleccionarDatosClick(QObject*) { ListarDocumentos(true); }

void TVentanaEnvioZoveNet::VerEstadoClick(QObject*)
{
    // Runs the whole statement again with the kept clause, rather than just filtering the loaded
    // rows again. Before the first listing there is nothing to reload, so the preselection is
    // offered; if it is refused, the box keeps its new mark for the listing to come.
    if (m_listada) {
        Reabrir();
        return;
    }
    if (PreguntaEnvioZNE(QStringLiteral("Debe preseleccionar los datos previamente. ¿Desea realizarlo ahora?")))
        ListarDocumentos(true);
}

void TVentanaEnvioZoveNet::MostrarEstado(const QString& Texto)
{
    StatusBar1->setText(Texto);
    // Painted at once, because the sends that follow run in this same thread and hold back the
    // normal repaint.
    StatusBar1->repaint();
}

// An empty answer from the exchange shows nothing. Without an EDI module the exchange is not
// touched and an error text takes the place of its answer. IdDocumento stays 0 for a first send,
// and a resend passes the identifier of the existing record.
QString TVentanaEnvioZoveNet::EnviarDocumento(int Numero, int IdDocumento)
{
    const QString r = m_odette ? Intercambio().EnviarDocumentoZoveNet(m_clase.TipoDocumento, Numero, IdDocumento)
                               : QStringLiteral("Error: El módulo EDI no está disponible.");
    if (!r.isEmpty())
        MensajeAviso(r);
    return r;
}

void TVentanaEnvioZoveNet::pbEnviar_ZOVENETClick(QObject*)
{
    // A null result turns into an empty list, which ends the click before anything is sent or
    // shown.
    const QVariantList clave = ElegirDocumento().toList();
    if (clave.isEmpty())
        return;
    MostrarEstado(m_clase.EstadoEnvio);
    EnviarDocumento(clave.first().toString().trimmed().toInt());
    MostrarEstado(QString());
    // Unforced on purpose: the preselection is dropped and the list widens to the whole kind,
    // where a range typed earlier could hide the document just sent.
    ListarDocumentos(false);
}

void TVentanaEnvioZoveNet::ReenviarDocumentosSeleccionadosClick(QObject*)
{
    if (!PreguntaEnvioZNE(QStringLiteral("¿Está seguro de que desea Reenviar los documentos seleccionados?")))
        return;
    {
        // The inner block ends the wait cursor and the progress before the list is loaded again.
        TCursorEspera espera;
        // Taken before the loop, because GotoBookmark moves the current row as it goes. The marks
        // stay usable since the dataset is not reloaded until after the last send.
        const QList<QByteArray> seleccion = DBGrid1->SelectedRows();
        TProgresoEnvioZoveNet progreso(this, QStringLiteral("Reenvío de documentos a Varo Zud Ididuzuv"),
                                       int(seleccion.size()));
        for (const QByteArray& marca : seleccion) {
            QryZoveNet->GotoBookmark(marca);
            const int numero = QryZoveNet->FieldByName(QStringLiteral("NumeroDocumento"))->AsInteger();
            const int id = QryZoveNet->FieldByName(QStringLiteral("IdDocumentoZNET"))->AsInteger();
            const QString texto = QStringLiteral("Reenviando documento...") + QString::number(numero);
            // Stopping here leaves the earlier documents sent, and the list is still reloaded to
            // show them.
            if (!progreso.Siguiente(texto))
                break;
            MostrarEstado(texto);
            // The answer is not examined: an error has already been shown and the next document is
            // tried.
            EnviarDocumento(numero, id);
        }
    }
    MostrarEstado(QString());
    ListarDocumentos(false);
}

// Each shown row's state from the platform, written as bound values; a row that cannot be read
// is told and the next one read.
void TVentanaEnvioZoveNet::pbSincronizarClick(QObject*)
{
    TXOQDatabase* db = m_odette ? m_odette->Database() : nullptr;
    if (!m_listada || !db)
        return;
    // Copied out first, so that the requests and updates do not depend on the dataset's cursor.
    // The walk sees the filtered rows, so documents hidden by the state boxes are not
    // synchronised.
    QList<QPair<int, int>> filas; // identifier, number
    for (QryZoveNet->First(); !QryZoveNet->Eof(); QryZoveNet->Next())
        filas.append({QryZoveNet->FieldByName(QStringLiteral("IdDocumentoZNET"))->AsInteger(),
                      QryZoveNet->FieldByName(QStringLiteral("NumeroDocumento"))->AsInteger()});
    TProgresoEnvioZoveNet progreso(this, QStringLiteral("Sincronización con Varo Zud Ididuzuv"), int(filas.size()));
    for (const auto& [id, numero] : filas) {
        const QString texto = QStringLiteral("Sincronizando documento...") + QString::number(numero);
        if (!progreso.Siguiente(texto))
            break;
        MostrarEstado(texto);
        const QString r = m_odette->GetEstadoDocumentoZoveNet(id);
        if (r.startsWith(QLatin1String("Error:"))) {
            MensajeAviso(QStringLiteral("Error leyendo el estado del documento ") + QString::number(id) +
                         QStringLiteral(". \r\n") + r);
            continue;
        }
        // The answer holds both states joined by a dash: "CLOSED-ACCEPTED" stores CLOSED and
        // ACCEPTED. A failed update is shown and the loop goes on with the next row.
        const TSqlResult u = db->Conexion().Execute(
            QStringLiteral("UPDATE ZOVEDOC SET SuperEstadoZNET = ?, EstadoZNET = ? WHERE IdDocumentoZNET = ?"),
            {ExtraerElemento(0, r, QStringLiteral("-")), ExtraerElemento(1, r, QStringLiteral("-")), id});
        if (!u.ok)
            MensajeAviso(u.error);
    }
    MostrarEstado(QString());
    // Uses Reabrir and not ListarDocumentos, so the preselection survives. A row whose new state
    // has its box unchecked leaves the list here.
    Reabrir();
}

void TVentanaEnvioZoveNet::SeleccionMultipleRegistrosClick(QObject*)
{
    AlternarSeleccionMultipleZoveNet(SeleccionMultipleRegistros, DBGrid1);
}

TForm* TVentanaEnvioZoveNet::AccesoDocumentoClick(QObject*)
{
    if (!QryZoveNet->Active() || QryZoveNet->IsEmpty())
        return nullptr;
    // Given this window's parent and not the window itself, so the document's window does not hang
    // from one that is destroyed on closing.
    return AbrirVentanaEnRegistro(m_clase.ClaseDocumento, m_clase.Programa,
                                  {QryZoveNet->FieldByName(QStringLiteral("NumeroDocumento"))->AsInteger()},
                                  parentWidget());
}
