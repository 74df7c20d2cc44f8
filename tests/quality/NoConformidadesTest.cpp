// The rules of non-conformity reports on both engines, without the window: the defaults and the
// first number, what each document link fills and refuses, the account checked against the
// origin's table, an article found by another of its codes, the analysis groups, the names shown
// beside the codes, the origins list, and resolving with a follow-up report (which stays
// resolved when the follow-up cannot be written).
#include "production/ProduccionFixture.h"

#include "core/shell/startup/ConfiguracionInicio.h"
#include "platform/base/MessageSink.h"
#include "platform/base/Reloj.h"
#include "quality/NoConformidades.h"

namespace
{

using C = TControlNoConformidad;

// Seeds one small set of linked documents and runs the service's rules on it through maps of field
// values. Validar both returns the notices and may write into the map it is given, so the tests
// look at the two results. The account, article and quantity of each document differ wherever a
// test has to tell which one supplied a value.
class ServicioNoConformidades : public ProduccionTest
{
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"NOCONFM", "INSPECC", "GRANALIS", "PROVEEDR"})
            Tabla(QString::fromLatin1(t));
        // Built after the base SetUp because it uses the session's database and the production
        // module.
        servicio = std::make_unique<TServicioNoConformidades>(sesion->Database, *produccion);
        // Customer codes and the supplier code do not overlap, so looking an account up in the
        // wrong table fails instead of passing by chance.
        Ejecutar("INSERT INTO CLIENTE (Codigo, Nombre) VALUES (40, 'Cliente 40'), (41, 'Cliente 41')");
        Ejecutar("INSERT INTO PROVEEDR (Codigo, Nombre) VALUES (30, 'Proveedor 30')");
        Ejecutar("INSERT INTO ARTICULO (Codigo, Descripcion, CodigoEAN) VALUES ('EJE', 'Eje', '8412345678905'), "
                 "('P', 'Pieza', '')");
        Ejecutar("INSERT INTO ORDEN (Numero, CodigoArticulo, Cantidad, CodigoCliente) VALUES (7, 'EJE', 100, 40)");
        // The order is for EJE but its operation makes P, so the article shows whether a link was
        // resolved to the operation or to the order.
        Ejecutar("INSERT INTO OORDEN (NumeroOrden, NumeroSecuencia, CodigoComponente, NumeroOperacion, Cantidad, "
                 "Descripcion) VALUES (7, 20, 'P', 20, 100, 'Torneado')");
        Ejecutar("INSERT INTO ENTRADA (NumeroRegistro, CodigoProveedor, Fecha) VALUES (1234, 30, ?)", {Dia(2)});
        Ejecutar("INSERT INTO LENTRADA (NumeroRegistro, Linea, CodigoArticulo, Cantidad) VALUES (1234, 2, 'EJE', 12)");
        // The delivery note belongs to customer 41 and the order to 40, which separates the two
        // sources of an account.
        Ejecutar("INSERT INTO ALBARAN (NumeroAlbaran, Fecha, CodigoCliente) VALUES (55, ?, 41)", {Dia(2)});
        Ejecutar("INSERT INTO LALBARAN (NumeroAlbaran, Linea, CodigoArticulo, Cantidad) VALUES (55, 1, 'P', 8)");
        Ejecutar("INSERT INTO INSPECC (NumeroInforme, NumeroDocumento, CantidadDefectuosas) VALUES (9, '1234/2', 3)");
        Ejecutar("INSERT INTO GRANALIS (Codigo, Descripcion) VALUES ('G1', 'Rebaba en el borde')");
    }
    void TearDown() override
    {
        // The service goes first, while the database and production module it was built on still
        // exist.
        servicio.reset();
        ProduccionTest::TearDown();
    }
    // Books finished pieces on operation 20 of order 7. Calls add up: 30 and then 70 complete the
    // 100 ordered.
    void Terminadas(double cantidad)
    {
        TParte p;
        p.orden = 7;
        p.secuencia = 20;
        p.operacion = 20;
        p.terminada = cantidad;
        p.grado = "3";
        Parte(p);
    }
    std::unique_ptr<TServicioNoConformidades> servicio;
};

TEST_P(ServicioNoConformidades, DefaultsAndTheFirstNumber)
{
    // The day is fixed so the default date can be predicted, and cleared right after the call so
    // that it does not reach other tests.
    Reloj::FijarHoy(QDate(2027, 5, 4));
    const QVariantMap v = TServicioNoConformidades::ValoresNuevo();
    Reloj::FijarHoy({});
    EXPECT_EQ(v.value("Fecha").toDateTime().date(), QDate(2027, 5, 4));
    EXPECT_EQ(v.value("Origen").toString(), "Interno");
    EXPECT_EQ(v.value("TipoNC").toString(), "Normal");
    EXPECT_EQ(v.value("Situacion").toString(), "No Resuelto");
    EXPECT_EQ(v.value("DestinoPiezas").toString(), "No Procede");
    EXPECT_EQ(servicio->SiguienteNumero(), 1);
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme) VALUES (12)");
    // The next number follows the highest stored one, not the count of rows: a single report
    // numbered 12 gives 13.
    EXPECT_EQ(servicio->SiguienteNumero(), 13);
    // The purchasing edition reports what comes from suppliers.
    const QString anterior = ConfiguracionInicio().Ejecutable;
    // The name of the executable decides the default origin. It is shared by the whole process, so
    // the previous value is put back below.
    ConfiguracionInicio().Ejecutable = "PESKAWIN.EXE";
    EXPECT_EQ(TServicioNoConformidades::ValoresNuevo().value("Origen").toString(), "Proveedor");
    ConfiguracionInicio().Ejecutable = anterior;
}

TEST_P(ServicioNoConformidades, AnOperationLinkProposesWhatIsLeftToFinish)
{
    Terminadas(30);
    QVariantMap f{{"NumeroDocumento", "OF:7/20"}, {"CodigoCuenta", 0}};
    EXPECT_TRUE(servicio->Validar(f, C::Documento).isEmpty());
    // 100 ordered less 30 finished leaves 70. The article is the operation's, and the account,
    // being 0, is filled with the order's customer.
    EXPECT_DOUBLE_EQ(f.value("Cantidad").toDouble(), 70);
    EXPECT_EQ(f.value("CodigoArticulo").toString(), "P");
    EXPECT_EQ(f.value("CodigoCuenta").toInt(), 40);
    Terminadas(70);
    QVariantMap todo{{"NumeroDocumento", "OF:7/20"}};
    servicio->Validar(todo, C::Documento);
    // With 30 + 70 finished nothing is left, so the proposal is the operation's full quantity and
    // not 0.
    EXPECT_DOUBLE_EQ(todo.value("Cantidad").toDouble(), 100);
    // Before a post the link is only checked.
    QVariantMap antes{{"NumeroDocumento", "OF:7/20"}, {"Cantidad", 5}};
    EXPECT_TRUE(servicio->Validar(antes, C::Todos).isEmpty());
    EXPECT_DOUBLE_EQ(antes.value("Cantidad").toDouble(), 5);
}

TEST_P(ServicioNoConformidades, LinksToMissingDocumentsAreRefused)
{
    // The cases cover a missing sequence, a number that is not numeric, missing reports and lines,
    // a link without a line, and one that carries quotes and SQL text. That last one gets the same
    // plain refusal as a missing line.
    struct Caso {
        const char* documento;
        const char* aviso;
    } casos[] = {
        {"OF:7/30", "¡No existe la Secuencia de la Orden de Fabricación!"},
        {"OF:x/20", "¡No existe la Secuencia de la Orden de Fabricación!"},
        {"II:99", "¡No existe el Informe de Inspección!"},
        {"RE:1234/7", "¡No existe la Linea del Registro de Entrada!"},
        {"RE:1234", "¡No existe la Linea del Registro de Entrada!"},
        {"AL:55/9", "¡No existe la Linea de Albarán!"},
        {"AL:55'; DELETE FROM NOCONFM --/1", "¡No existe la Linea de Albarán!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        QVariantMap f{{"NumeroDocumento", c.documento}};
        // Comparing the whole list also checks that a bad link gives exactly one notice.
        EXPECT_EQ(servicio->Validar(f, C::Documento), QStringList{QString::fromUtf8(c.aviso)});
    }
    // Any other text is the user's own and passes unchecked.
    for (const char* libre : {"Reclamación 7", "PP:1/1", "OT:3"}) {
        // PP and OT are kinds of link in the inspection listing, but here they count as free text,
        // even when every control is validated.
        QVariantMap f{{"NumeroDocumento", libre}};
        EXPECT_TRUE(servicio->Validar(f, C::Todos).isEmpty()) << libre;
    }
}

TEST_P(ServicioNoConformidades, DocumentLinesFillQuantityArticleAndAccount)
{
    QVariantMap re{{"NumeroDocumento", "RE:1234/2"}, {"Origen", "Proveedor"}};
    EXPECT_TRUE(servicio->Validar(re, C::Documento).isEmpty());
    EXPECT_DOUBLE_EQ(re.value("Cantidad").toDouble(), 12);
    EXPECT_EQ(re.value("CodigoArticulo").toString(), "EJE");
    EXPECT_EQ(re.value("CodigoCuenta").toInt(), 30);
    QVariantMap ii{{"NumeroDocumento", "II:9"}};
    EXPECT_TRUE(servicio->Validar(ii, C::Documento).isEmpty());
    // For an inspection the proposed quantity is its defective pieces, 3, and not the 12 received
    // on the line it inspected.
    EXPECT_DOUBLE_EQ(ii.value("Cantidad").toDouble(), 3);
    // A receipt or delivery note names the account at every post, over a typed one.
    QVariantMap al{{"NumeroDocumento", "AL:55/1"}, {"Origen", "Cliente"}, {"CodigoCuenta", 40}, {"Cantidad", 2}};
    EXPECT_TRUE(servicio->Validar(al, C::Todos).isEmpty());
    // The typed 40 is a valid customer, yet the delivery note's 41 replaces it. The quantity stays
    // at 2 although the line has 8.
    EXPECT_EQ(al.value("CodigoCuenta").toInt(), 41);
    EXPECT_DOUBLE_EQ(al.value("Cantidad").toDouble(), 2);
    QVariantMap reSinLinea{{"NumeroDocumento", "RE:1234/7"}, {"Origen", "Proveedor"}, {"CodigoCuenta", 0}};
    servicio->Validar(reSinLinea, C::Todos);
    EXPECT_EQ(reSinLinea.value("CodigoCuenta").toInt(), 30);
}

TEST_P(ServicioNoConformidades, AccountArticleAndGroups)
{
    // Code 30 exists only as a supplier, so the same account is refused for one origin and
    // accepted for the other.
    QVariantMap cuenta{{"CodigoCuenta", 30}, {"Origen", "Cliente"}};
    EXPECT_EQ(servicio->Validar(cuenta, C::Todos), QStringList{"¡No existe la Cuenta!"});
    cuenta["Origen"] = "Proveedor";
    EXPECT_TRUE(servicio->Validar(cuenta, C::Cuenta).isEmpty());
    QVariantMap ean{{"CodigoArticulo", "8412345678905"}};
    EXPECT_TRUE(servicio->Validar(ean, C::Todos).isEmpty());
    // The barcode is replaced in the map by the article's own code, so the main code is what would
    // be stored.
    EXPECT_EQ(ean.value("CodigoArticulo").toString(), "EJE");
    QVariantMap ninguno{{"CodigoArticulo", "NADA"}, {"GrAnalisisMotivoNC", "G9"}, {"GrAnalisisDescripcionNC", "G1"}};
    // G1 exists, so there are two notices, the article's before the group's.
    EXPECT_EQ(servicio->Validar(ninguno, C::Todos),
              (QStringList{"¡No existe el Artículo!", "¡No existe el Grupo de Análisis del Motivo de NC!"}));
    // An article may also be an operation link, and then the operation has to exist: order 7 has
    // sequence 20 but not 21.
    QVariantMap operacion{{"CodigoArticulo", "OF:7/21"}};
    EXPECT_EQ(servicio->Validar(operacion, C::Articulo),
              QStringList{"¡No existe la Secuencia de la Orden de Fabricación!"});
    // Only the control being left is checked.
    EXPECT_TRUE(servicio->Validar(ninguno, C::GrDescripcion).isEmpty());
    EXPECT_EQ(servicio->DescripcionGrupo("G1"), "Rebaba en el borde");
    EXPECT_EQ(TServicioNoConformidades::CampoTextoGrupo(C::GrMotivo), "MotivoNC");
}

TEST_P(ServicioNoConformidades, NamesBesideTheCodes)
{
    auto n = servicio->Nombres({{"NumeroDocumento", "II:9"}, {"Origen", "Proveedor"}, {"CodigoCuenta", 30},
                                {"CodigoArticulo", "EJE"}});
    // The related document is the one that the inspection itself points to.
    EXPECT_EQ(n.DocumentoRelacionado, "1234/2");
    EXPECT_EQ(n.NombreCuenta, "Proveedor 30");
    EXPECT_EQ(n.DescripcionArticulo, "Eje");
    // An internal report looks its account up among the customers, and an article given as an
    // operation link shows the operation's description. A receipt link leads to no further
    // document, so that name is empty.
    n = servicio->Nombres({{"NumeroDocumento", "RE:1234/2"}, {"Origen", "Interno"}, {"CodigoCuenta", 40},
                           {"CodigoArticulo", "OF:7/20"}});
    EXPECT_EQ(n.DocumentoRelacionado, "");
    EXPECT_EQ(n.NombreCuenta, "Cliente 40");
    EXPECT_EQ(n.DescripcionArticulo, "Torneado");
}

TEST_P(ServicioNoConformidades, TheOriginsListKeepsStoredValues)
{
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, Origen) VALUES (1, 'Op.Interna'), (2, 'Cliente'), (3, 'Auditoria')");
    // Stored origins come first in alphabetical order, followed by the standard ones not yet
    // present. Cliente is in both groups and appears once.
    EXPECT_EQ(servicio->Origenes(),
              (QStringList{"Auditoria", "Cliente", "Op.Interna", "Proveedor", "Interno", "Inspeccion"}));
}

TEST_P(ServicioNoConformidades, ResolvingEntersTheFollowUp)
{
    // The bar inside the description has to survive the copy as ordinary text.
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, Fecha, Origen, NumeroDocumento, Situacion, TipoNC, Cantidad, "
             "DescripcionNC, MotivoNC, CodigoCuenta) VALUES (12, ?, 'Cliente', 'AL:55/1', 'No Resuelto', 'Normal', 4, "
             "'Golpe | en la caja', 'Transporte', 41)",
             {Dia(1)});
    Reloj::FijarHoy(QDate(2027, 6, 1));
    int nuevo = 0;
    EXPECT_EQ(servicio->Resolver(12, "Recuperable", nuevo), TServicioNoConformidades::TResolucion::Hecha);
    Reloj::FijarHoy({});
    // The number of the follow-up comes back through the last argument: one more than the highest
    // stored, 12.
    EXPECT_EQ(nuevo, 13);
    EXPECT_EQ(Leer("SELECT Situacion FROM NOCONFM WHERE NumeroInforme = 12").toString(), "Resuelto");
    const TSqlResult r = Empresa().Execute(
        "SELECT TipoNC, Situacion, MotivoNC, DescripcionNC, Cantidad, CodigoCuenta, NumeroDocumento, Fecha "
        "FROM NOCONFM WHERE NumeroInforme = 13");
    // Stops the test here if the row is missing, since the lines below index into it directly.
    ASSERT_TRUE(r.ok && r.rows.size() == 1) << qPrintable(r.error);
    // The type is the one passed to Resolver and the state starts open again. Quantity, account,
    // link and description are copied, and the reason gains a first line naming report 12.
    EXPECT_EQ(r.rows[0][0].toString(), "Recuperable");
    EXPECT_EQ(r.rows[0][1].toString(), "No Resuelto");
    EXPECT_EQ(r.rows[0][2].toString(),
              "Este Informe ha sido creado al resolver el Informe de No Conformidad: 12\r\nTransporte");
    EXPECT_EQ(r.rows[0][3].toString(), "Golpe | en la caja");
    EXPECT_DOUBLE_EQ(r.rows[0][4].toDouble(), 4);
    EXPECT_EQ(r.rows[0][5].toInt(), 41);
    EXPECT_EQ(r.rows[0][6].toString(), "AL:55/1");
    EXPECT_EQ(r.rows[0][7].toDateTime().date(), QDate(2027, 6, 1));
}

TEST_P(ServicioNoConformidades, AResolvedReportNeedsTheRightAndAFailedFollowUpKeepsTheResolution)
{
    Ejecutar("INSERT INTO NOCONFM (NumeroInforme, Situacion, TipoNC) VALUES (5, 'Resuelto', 'Normal')");
    int nuevo = 0;
    // Without a PuedeRevocar that grants the right, a report already resolved is refused with both
    // notices and no follow-up is entered.
    EXPECT_EQ(servicio->Resolver(5, "Inutilidad", nuevo), TServicioNoConformidades::TResolucion::EnUso);
    EXPECT_TRUE(MensajeMostrado(TServicioNoConformidades::kNoRevocable));
    EXPECT_TRUE(MensajeMostrado(TServicioNoConformidades::kEnUso));
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM NOCONFM").toInt(), 1);
    servicio->PuedeRevocar = [] { return true; };
    // With the right granted and the report open again, the insert of the follow-up is the one
    // step left to fail.
    Ejecutar("UPDATE NOCONFM SET Situacion = 'No Resuelto'");
    // The follow-up's row is refused: the resolution stands alone.
    if (GetParam() == TSqlEngine::PostgreSQL) {
        ASSERT_TRUE(Empresa().ExecuteNative("CREATE FUNCTION rechazar() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                            "'rechazado'; END $$ LANGUAGE plpgsql").ok);
        ASSERT_TRUE(Empresa()
                        .ExecuteNative("CREATE TRIGGER rechazar BEFORE INSERT ON noconfm FOR EACH ROW EXECUTE "
                                       "FUNCTION rechazar()")
                        .ok);
    } else {
        Ejecutar("CREATE TRIGGER rechazar BEFORE INSERT ON NOCONFM BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    }
    // Drops the notices of the first attempt, so the one found below belongs to the second.
    sink.Clear();
    EXPECT_EQ(servicio->Resolver(5, "Inutilidad", nuevo), TServicioNoConformidades::TResolucion::NoRegistrado);
    EXPECT_TRUE(MensajeMostrado(TServicioNoConformidades::kNoRegistrado));
    // The resolution is kept although its follow-up failed, so callers have to tell NoRegistrado
    // apart from a refusal that changed nothing.
    EXPECT_EQ(Leer("SELECT Situacion FROM NOCONFM WHERE NumeroInforme = 5").toString(), "Resuelto");
    EXPECT_EQ(Leer("SELECT COUNT(*) FROM NOCONFM").toInt(), 1);
}

INSTANTIATE_FOR_ENGINES(ServicioNoConformidades);

} // namespace
