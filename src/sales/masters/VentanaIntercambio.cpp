/*
 * Lets the user prepare a table of code pairs and then runs the exchange or reassignment over the
 * company's data. The real table is m_filas, a map sorted by origin: Mostrar redraws the grid from
 * it, and typed cells, imports, the swap and the sums go back into it through GuardarFila.
 * pbConformeClick checks one pair, takes the lock through PuedeEmpezar, asks for confirmation and
 * calls Ejecutar, which hands the pairs to m_motor one by one. The flags m_mostrando, m_importando
 * and m_ocupado silence handlers and checks while drawing, importing and running.
 */
#include "sales/masters/VentanaIntercambio.h"

#include "core/data/components/SesionDatos.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/DefinicionTablas.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/module/TablasTemporales.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/dialogs/TStringGrid.h"
#include "core/dialogs/TfGENEDETA.h"
#include "core/shell/framework/CopiaSeguridad.h"
#include "core/shell/framework/TeclasEstandar.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "core/shell/startup/RutinasGenerales.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTextStream>
#include <QVBoxLayout>

// One lock name serves the three kinds of exchange, so a run of one kind also keeps out the other
// two.
const QString TfIntercambioCodigos::kFuncionBloqueo = QStringLiteral("IntercambioCodigos");

namespace
{
const QString kFiltroTexto =
    QStringLiteral("Archivos de Texto (*.TXT)|*.TXT|Todos los Archivos (*.*)|*.*");
const QString kArchivo = QStringLiteral("INTCTAS.TXT");

struct TDatosVentana {
    const char* titulos[3];
    const char* importar;
};

// The definition text the program creates its tables from, with its companions.
QString EstructuraPrograma()
{
    return GetArchivoCfgEstandar(QFileInfo(RutaArchivoDATABASETXT()).absolutePath());
}

// The program title the user's rights name (the menu text without its accelerator).
QString TituloDerechos(TTipoIntercambio Tipo)
{
    // Reasignacion leaves the switch and takes the return below it. The user's rights are looked
    // up by these texts, so changing one here alone would separate the window from its rights.
    switch (Tipo) {
    case TTipoIntercambio::Clientes:
        return QStringLiteral("Intercambio de Códigos de Clientes");
    case TTipoIntercambio::FormasPago:
        return QStringLiteral("Intercambio de Códigos de Forma de Pago");
    case TTipoIntercambio::Reasignacion:
        break;
    }
    return QStringLiteral("Reasignar Códigos de Forma de Pago a Clientes y Proveedores");
}
} // namespace

TfIntercambioCodigos::TfIntercambioCodigos(const QString& Clase, TTipoIntercambio Tipo,
                                           const QString& Titulo, QWidget* parent)
    : TForm(parent)
    , m_tipo(Tipo)
{
    // Replaces the first two characters of the class name with an f: TfABC gives fABC.
    SetName(QStringLiteral("f") + Clase.mid(2));
    SetCaption(Titulo);
    TXOQDatabase* database = fGENEINIC ? fGENEINIC->Database : nullptr;
    m_motor = std::make_unique<TIntercambioCodigos>(Tipo, database, EstructuraPrograma());
    // The run does not return to the event loop between pairs, so repaint draws the text at once
    // where setText alone would wait. The label is created further down, so m_motor must not
    // report progress before then.
    m_motor->Progreso = [this](const QString& texto) {
        StatusBar1->setText(texto);
        StatusBar1->repaint();
    };

    DBGrid1 = new TStringGrid(this);
    DBGrid1->SetName(QStringLiteral("DBGrid1"));
    DBGrid1->ColumnaEditable = -1;
    const bool reasignacion = Tipo == TTipoIntercambio::Reasignacion;
    // These titles fix the position of Destino: column 1, or column 2 in Reasignacion, where the
    // description of the origin comes between. Mostrar and CeldaCambiada repeat that choice and
    // must change with it.
    const QStringList titulos =
        Tipo == TTipoIntercambio::Clientes
            ? QStringList{QStringLiteral("Cliente Origen"), QStringLiteral("Cliente Destino"),
                          QStringLiteral("Nombre")}
        : reasignacion
            ? QStringList{QStringLiteral("Forma Pago Origen"), QStringLiteral("Descripción Origen"),
                          QStringLiteral("Forma Pago Destino"),
                          QStringLiteral("Descripción Destino")}
            : QStringList{QStringLiteral("Forma Pago Origen"), QStringLiteral("Forma Pago Destino"),
                          QStringLiteral("Descripción")};
    // One column more than the titles: Situación takes the last, index 3 with three titles and 4
    // with four.
    DBGrid1->SetColCount(titulos.size() + 1);
    DBGrid1->SetFixedRows(1);
    for (int i = 0; i < titulos.size(); ++i)
        DBGrid1->SetCells(i, 0, titulos[i]);
    DBGrid1->SetCells(titulos.size(), 0, QStringLiteral("Situación"));
    // Connected after the titles are written, so writing them does not reach CeldaCambiada.
    connect(DBGrid1, &QTableWidget::cellChanged, this,
            [this](int fila, int columna) { CeldaCambiada(fila, columna); });

    pbConforme = new TButton(this, QStringLiteral("&Conforme"));
    pbConforme->setObjectName(QStringLiteral("pbConforme"));
    pbSalir = new TButton(this, QStringLiteral("&Salir"));
    pbSalir->setObjectName(QStringLiteral("pbSalir"));
    connect(pbConforme, &QPushButton::clicked, this, [this] { pbConformeClick(); });
    connect(pbSalir, &QPushButton::clicked, this, [this] { pbSalirClick(); });
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(pbConforme);
    botones->addWidget(pbSalir);
    layout->addLayout(botones);
    layout->addWidget(StatusBar1);
    CrearMenu();
    // Closing frees the window, so whoever opened it must not use the pointer afterwards.
    OnClose = [](QObject*, TCloseAction& Action) { Action = TCloseAction::caFree; };
    Mostrar();
    DoCreate();
}

TfIntercambioCodigos::~TfIntercambioCodigos()
{
    DoDestroy();
}

void TfIntercambioCodigos::CrearMenu()
{
    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const bool clientes = m_tipo == TTipoIntercambio::Clientes;
    // The third member gives the handler's name as text, so renaming a handler means changing its
    // string here too; the compiler does not link the two.
    const struct {
        const char* nombre;
        QString texto;
        const char* operacion;
    } entradas[] = {
        {"InicializarTabla1", QStringLiteral("I&nicializar tabla de equivalencias"),
         "InicializarTabla1Click"},
        {"ImportarMaestra1",
         clientes ? QStringLiteral("Importar &Clientes") : QStringLiteral("Importar &Formas de Pago"),
         "ImportarMaestra1Click"},
        {"ImportarArchivo1", QStringLiteral("&Importar desde Archivo de Texto..."),
         "ImportarArchivo1Click"},
        {"ExportarArchivo1", QStringLiteral("&Exportar a Archivo de Texto..."),
         "ExportarArchivo1Click"},
        {"Intercambiar1", QStringLiteral("In&tercambiar Origen por Destino"), "Intercambiar1Click"},
        {"AgregarCifra1", QStringLiteral("&Agregar una cifra en Destino..."), "AgregarCifra1Click"},
        {"EliminarCifra1", QStringLiteral("E&liminar una cifra en Destino..."),
         "EliminarCifra1Click"},
    };
    for (const auto& e : entradas) {
        auto* item = new TMenuItem(this, e.texto);
        item->SetName(QString::fromLatin1(e.nombre));
        // The pointer is captured by value: entradas ends with this method, but the literal it
        // points to lasts as long as the program.
        const char* operacion = e.operacion;
        item->OnClick = [this, operacion](QObject*) { InvocarOperacionUnaVez(this, operacion); };
        PopupMenu1->Items()->Add(item);
    }
    PopupMenu1->AsignarA(DBGrid1);
}

// ---- the equivalence table ----

QString TfIntercambioCodigos::Calculada(const QString& Codigo) const
{
    // An empty code is not looked up, and neither is any code while an import is adding rows.
    if (!ModuloDatos || Codigo.isEmpty() || m_importando)
        return {};
    const bool clientes = m_tipo == TTipoIntercambio::Clientes;
    const QVariant v = ModuloDatos->MirarRegistroSinTabla(
        m_motor->TablaMaestra(), Codigo,
        clientes ? QStringLiteral("Nombre") : QStringLiteral("Descripcion"));
    // The lookup may bring a list or a single value: the first element is taken, or the plain text
    // when there is no list.
    return v.isNull() ? QString() : v.toStringList().value(0, v.toString());
}

void TfIntercambioCodigos::Mostrar()
{
    // Writing a cell raises cellChanged. Without this flag each cell drawn would come back through
    // CeldaCambiada as if the user had typed it, and start another redraw.
    m_mostrando = true;
    DBGrid1->SetRowCount(m_filas.size() + 2); // the titles, the rows and one row to type in
    const bool reasignacion = m_tipo == TTipoIntercambio::Reasignacion;
    const int colDestino = reasignacion ? 2 : 1;
    const int colSituacion = DBGrid1->ColCount() - 1;
    int fila = 1;
    for (auto it = m_filas.cbegin(); it != m_filas.cend(); ++it, ++fila) {
        DBGrid1->SetCells(0, fila, it.key());
        DBGrid1->SetCells(colDestino, fila, it->Destino);
        if (reasignacion) {
            DBGrid1->SetCells(1, fila, Calculada(it.key()));
            DBGrid1->SetCells(3, fila, Calculada(it->Destino));
        } else {
            DBGrid1->SetCells(2, fila, Calculada(it.key()));
        }
        DBGrid1->SetCells(colSituacion, fila, it->Situacion);
        // Rows still to run show in grey.
        for (int c = 0; c < DBGrid1->ColCount(); ++c)
            if (QTableWidgetItem* item = DBGrid1->item(fila, c))
                item->setForeground(it->Situacion == QLatin1String("Pendiente")
                                        ? QColor(0x80, 0x80, 0x80)
                                        : DBGrid1->palette().color(QPalette::WindowText));
    }
    // After the loop fila points just below the last pair: with 3 pairs it is 4, the blank row for
    // typing. It is cleared because it may still show what was typed before.
    for (int c = 0; c < DBGrid1->ColCount(); ++c)
        DBGrid1->SetCells(c, fila, QString());
    m_mostrando = false;
}

// The rules are in m_motor; here its answer becomes messages. An error refuses the pair outright,
// while an existing Destino is left to the user, who can refuse with NO or go on and be told that
// the origin will disappear.
bool TfIntercambioCodigos::Comprobar(const QString& Origen, const QString& Destino)
{
    const TComprobacionIntercambio r = m_motor->Comprobar(Origen, Destino);
    if (!r.Error.isEmpty()) {
        MensajeAviso(r.Error);
        return false;
    }
    if (r.PreguntarDestino) {
        QString respuesta;
        if (MensajeConfirmacion(QStringLiteral("¡Ya existe el Destino %1!. ¿Desea continuar?")
                                    .arg(Destino),
                                QStringLiteral("NO"), respuesta) == QLatin1String("NO"))
            return false;
        MensajeInformacion(QStringLiteral("El Origen desaparecerá y prevalecerá el Destino."));
    }
    return true;
}

// Stores a pair under its origin and returns false when it is refused. Anterior is the key the row
// had before: typing B over A removes A and inserts B, while a new row passes it empty. An origin
// that belongs to another row is refused, as the map holds one row per key. Both codes are trimmed
// and cut to 20 characters before being compared.
bool TfIntercambioCodigos::GuardarFila(const QString& Origen, const QString& Destino,
                                       const QString& Anterior)
{
    const QString origen = Origen.trimmed().left(20);
    const QString destino = Destino.trimmed().left(20);
    if (origen != Anterior && m_filas.contains(origen))
        return false;
    // Imports skip the check, which could otherwise stop at each row with a message or a question.
    if (!m_ocupado && !m_importando && !Comprobar(origen, destino))
        return false;
    if (!Anterior.isEmpty())
        m_filas.remove(Anterior);
    // A saved pair is Pendiente again even if it had been run, and becomes the one pbConformeClick
    // checks.
    m_filas.insert(origen, {destino, QStringLiteral("Pendiente")});
    m_actual = origen;
    return true;
}

void TfIntercambioCodigos::CeldaCambiada(int Fila, int Columna)
{
    if (m_mostrando || Fila < 1)
        return;
    const int colDestino = m_tipo == TTipoIntercambio::Reasignacion ? 2 : 1;
    if (Columna != 0 && Columna != colDestino)
        return;
    // Mostrar draws the map in key order, so grid row n is the key at index n - 1. With 3 pairs,
    // row 2 finds the second key, and row 4 is the blank row, which has no previous key.
    const QString anterior = Fila - 1 < m_filas.size() ? std::next(m_filas.cbegin(), Fila - 1).key()
                                                       : QString();
    GuardarFila(DBGrid1->Cells(0, Fila), DBGrid1->Cells(colDestino, Fila), anterior);
    // Redrawn even when the pair was refused, which puts the stored values back on screen. A new
    // origin can also move its row to another place in the order.
    Mostrar();
}

void TfIntercambioCodigos::InicializarTabla1Click(QObject*)
{
    m_filas.clear();
    Mostrar();
}

void TfIntercambioCodigos::ImportarMaestra1Click(QObject*)
{
    TSqlConnection* conexion = fGENEINIC && fGENEINIC->Database ? &fGENEINIC->Database->Conexion()
                                                                : nullptr;
    if (!conexion)
        return;
    QString respuesta;
    // Only SI leads to the filter; any other answer takes the codes of the whole master table.
    MensajeConfirmacion(QStringLiteral("¿Desea filtrar los registros a importar?"),
                        QStringLiteral("NO"), respuesta);
    QStringList codigos;
    if (respuesta == QLatin1String("SI")) {
        // The rows the user's filter leaves on the master table.
        TXOQTable maestra;
        maestra.SetName(QStringLiteral("Maestra"));
        maestra.SetDatabaseName(QString()); // the company database
        maestra.SetTableName(QStringLiteral("dbo.") + m_motor->TablaMaestra());
        maestra.SetReadOnly(true);
        // If the table cannot be opened the import ends here, with the pairs already in the grid
        // untouched.
        if (!AbrirEIniciarTablaOK(&maestra))
            return;
        FiltrarRegistros(&maestra);
        for (maestra.First(); !maestra.Eof(); maestra.Next())
            codigos << maestra.FieldByName(QStringLiteral("Codigo"))->AsString();
    } else {
        const TSqlResult r = conexion->Execute(QStringLiteral("SELECT Codigo FROM ") +
                                               m_motor->TablaMaestra() +
                                               QStringLiteral(" ORDER BY Codigo"));
        for (const auto& fila : r.rows)
            codigos << fila[0].toString();
    }
    m_importando = true;
    // Each code is paired with itself, ready for the user to change its Destino. Pairs left that
    // way are passed over by Ejecutar.
    for (const QString& codigo : std::as_const(codigos))
        GuardarFila(codigo, codigo);
    // Cleared before Mostrar, or Calculada would leave the descriptions of the imported rows
    // empty.
    m_importando = false;
    Mostrar();
}

// Import and export both take the separator from this parameter, so the two sides of the file
// format agree.
QString TfIntercambioCodigos::Separador() const
{
    return ModuloDatos ? ModuloDatos->ParamGeneralTexto(QStringLiteral("CaracterSeparadorASCII"))
                       : QString();
}

void TfIntercambioCodigos::ImportarArchivo1Click(QObject*)
{
    if (!ModuloDatos)
        return;
    const QString archivo = ModuloDatos->ElegirArchivo(
        QStringLiteral("Importar desde un Archivo de Texto"), kFiltroTexto, kArchivo, false);
    QFile f(archivo);
    // An empty name means that no file was chosen; it is tested first, so open is not tried with
    // it.
    if (archivo.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    m_importando = true;
    const QString separador = Separador();
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        if (linea.trimmed().isEmpty())
            continue;
        QString origen, destino;
        LeerLineaEquivalencia(linea, separador, origen, destino);
        // A repeated origin keeps its first line, since GuardarFila refuses the later ones. The
        // same holds for an origin that was in the table before the import.
        GuardarFila(origen, destino);
    }
    m_importando = false;
    Mostrar();
}

void TfIntercambioCodigos::ExportarArchivo1Click(QObject*)
{
    if (!ModuloDatos)
        return;
    const QString archivo = ModuloDatos->ElegirArchivo(
        QStringLiteral("Exportar a un Archivo de Texto"), kFiltroTexto, kArchivo, true);
    if (archivo.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the chosen one only in commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        MensajeAviso(QStringLiteral("¡No se puede escribir el archivo %1!").arg(archivo));
        return;
    }
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    const QString separador = Separador();
    // Only the two codes are written, not Situacion, so pairs read back from the file start as
    // Pendiente.
    for (auto it = m_filas.cbegin(); it != m_filas.cend(); ++it)
        out << LineaEquivalencia(it.key(), it->Destino, separador) << '\n';
    // The stream keeps text in its own buffer, which has to reach f before commit closes the file.
    out.flush();
    if (!f.commit())
        MensajeAviso(QStringLiteral("¡No se puede escribir el archivo %1!").arg(archivo));
}

void TfIntercambioCodigos::Intercambiar1Click(QObject*)
{
    // A pair 10 to 20 becomes 20 to 10. The map is copied and emptied first because the keys
    // change. The new pairs pass through Comprobar again, and when two rows had the same Destino
    // only one of them can take it as its origin.
    const QMap<QString, TFilaEquivalencia> anteriores = m_filas;
    m_filas.clear();
    for (auto it = anteriores.cbegin(); it != anteriores.cend(); ++it)
        GuardarFila(it->Destino, it.key());
    Mostrar();
}

void TfIntercambioCodigos::SumarCifra(int Signo, const QString& Pregunta)
{
    QString texto;
    MensajePeticion(Pregunta, texto);
    if (texto.trimmed().isEmpty())
        return;
    bool ok = false;
    const qlonglong cifra = texto.trimmed().toLongLong(&ok);
    if (!ok) {
        MensajeAviso(QStringLiteral("¡El valor de Cifra es incorrecto! Repita por favor."));
        return;
    }
    // Loops over a copy because GuardarFila removes and inserts rows in m_filas. With cifra 1000
    // and Signo 1, Destino 25 becomes 1025; with Signo -1, 1025 goes back to 25.
    const QMap<QString, TFilaEquivalencia> anteriores = m_filas;
    for (auto it = anteriores.cbegin(); it != anteriores.cend(); ++it) {
        bool entero = false;
        const qlonglong d = it->Destino.trimmed().toLongLong(&entero);
        // A Destino that is not a whole number, or a result that GuardarFila refuses, keeps the
        // old row with its Situacion; a changed row returns to Pendiente.
        if (!entero || !GuardarFila(it.key(), QString::number(d + Signo * cifra), it.key()))
            m_filas.insert(it.key(), *it); // left as it was
    }
    Mostrar();
}

void TfIntercambioCodigos::AgregarCifra1Click(QObject*)
{
    SumarCifra(1, QStringLiteral("Introduzca la cifra que desea agregar a los datos de Destino"));
}

void TfIntercambioCodigos::EliminarCifra1Click(QObject*)
{
    SumarCifra(-1, QStringLiteral("Introduzca la cifra que desea eliminar en los datos de Destino"));
}

// ---- the run ----

bool TfIntercambioCodigos::PuedeEmpezar()
{
    // True means that the lock is held and the caller must release it with LockTableOFF. The lock
    // is requested last, so a refusal by the earlier tests leaves nothing to release.
    if (!ModuloDatos)
        return false;
    const QString titulo = TituloDerechos(m_tipo);
    // A rewrite of the whole company is refused to read-only users, whatever opened the window.
    if (ModuloDatos->TipoAccesoPrograma(CodigoUsuarioActivo, titulo) != QLatin1String("Total")) {
        MensajeAviso(QStringLiteral("¡Vd. no tiene acceso total al programa %1!").arg(titulo));
        return false;
    }
    if (ModuloDatos->LockTableActivo()) {
        MensajeAviso(QStringLiteral("¡Este puesto tiene otro proceso bloqueado en curso!"));
        return false;
    }
    try {
        ModuloDatos->LockTableON(kFuncionBloqueo);
    } catch (const std::exception& e) {
        // Another workstation running a tool of code exchange says so here.
        MensajeAviso(QStringLiteral("¡No es posible comenzar el proceso! ") +
                     QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TfIntercambioCodigos::pbConformeClick(QObject*)
{
    Incidencias.clear();
    if (m_ocupado)
        return;
    // m_actual may name a pair that is gone, for example after the table was emptied. The first
    // key then takes its place, and an empty table sends two empty texts to Comprobar.
    const QString origen = m_filas.contains(m_actual) ? m_actual
                           : m_filas.isEmpty()         ? QString()
                                                       : m_filas.firstKey();
    if (!Comprobar(origen, m_filas.value(origen).Destino))
        return;
    if (!PuedeEmpezar())
        return;
    QString respuesta;
    // From here on the lock is held, so a refusal lowers seguir instead of returning, and the path
    // still reaches LockTableOFF at the end.
    bool seguir = true;
    if (MensajeConfirmacion(QStringLiteral("¿Desea hacer una COPIA DE SEGURIDAD de la base de "
                                           "datos antes de empezar?"),
                            QStringLiteral("SI"), respuesta) == QLatin1String("SI")) {
        // A copy that was asked for and did not succeed stops the process, whether it returns
        // false or throws. Answering that no copy is wanted does not.
        try {
            seguir = DoBackupBaseDatos(QString(), QString());
        } catch (const std::exception& e) {
            MensajeAviso(QStringLiteral("¡No se ha podido hacer la copia de seguridad! ") +
                         QString::fromUtf8(e.what()));
            seguir = false;
        }
    }
    if (seguir) {
        MensajeAviso(QStringLiteral(
            "Este proceso es irreversible. Haga una COPIA DE SEGURIDAD previa de los datos con "
            "el objeto de volver a una situación anterior si fuera necesario. ¡Cierre todas las "
            "ventanas de la aplicación, incluidas las de otros usuarios!"));
        const QString pregunta =
            m_tipo == TTipoIntercambio::Reasignacion
                ? QStringLiteral("El proceso de Reasignación va a comenzar. ¿Está seguro de "
                                 "querer continuar?")
                : QStringLiteral("El proceso de Intercambio va a comenzar. ¿Está seguro de "
                                 "querer continuar?");
        seguir = MensajeConfirmacion(pregunta, QStringLiteral("NO"), respuesta) !=
                 QLatin1String("NO");
    }
    if (seguir)
        Ejecutar();
    ModuloDatos->LockTableOFF();
}

void TfIntercambioCodigos::Ejecutar()
{
    // While this is set the window refuses to close, a second Conforme does nothing and
    // GuardarFila does not call Comprobar.
    m_ocupado = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A failing pair does not stop the ones after it. The loop changes only Situacion, not the
    // keys, so the iterator stays valid.
    for (auto it = m_filas.begin(); it != m_filas.end(); ++it) {
        // A pair naming one value twice is never run (see TIntercambioCodigos::Comprobar).
        if (TIntercambioCodigos::MismoValor(it.key(), it->Destino)) {
            Incidencias << QStringLiteral("¡El Destino %1 es el mismo que el Origen %2!")
                               .arg(it->Destino, it.key());
            continue;
        }
        // Terminado is set only when m_motor reports success; otherwise the row keeps its
        // Situacion. Incidencias is handed over so that problems from all the pairs gather in one
        // list, shown after the run.
        if (m_motor->Ejecutar(it.key(), it->Destino, Incidencias))
            it->Situacion = QStringLiteral("Terminado");
    }
    QApplication::restoreOverrideCursor();
    StatusBar1->clear();
    m_ocupado = false;
    Mostrar();
    if (Incidencias.isEmpty())
        return;
    QString respuesta;
    if (MensajeConfirmacion(
            QStringLiteral("Se han producido incidencias en el proceso. ¿Desea ver los detalles?"),
            QStringLiteral("NO"), respuesta) == QLatin1String("SI"))
        VisualizarDetalle(Incidencias.join(QStringLiteral("\r\n")),
                          QStringLiteral("Incidencias producidas en ") + Caption());
}

void TfIntercambioCodigos::pbSalirClick(QObject*)
{
    Close();
}

void TfIntercambioCodigos::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window alive, and with it the m_motor and m_filas that Ejecutar
    // is using, until the run ends.
    if (m_ocupado) {
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}
